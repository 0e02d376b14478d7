@@implementation AppDelegate

- (BOOL)application:(UDmdRnOL)applic
@end
