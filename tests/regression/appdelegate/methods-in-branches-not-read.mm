#import "AppDelegate.h"

@implementation AppDelegate

#if 0
- (void)applicationWillTerminate:(UIApplication *)application {
}
#elif false
- (void)applicationDidEnterBackground:(UIApplication *)application {
}
#else
#  ifndef NO_URLS
- (BOOL)application:(UIApplication *)app openURL:(NSURL *)url options:(NSDictionary *)options {
    return NO;
}
#  endif
#endif

#ifdef DEBUG
- (BOOL)application:(UIApplication *)application didFinishLaunchingWithOptions:(NSDictionary *)launchOptions {
    dispatch(^{ go(); });
#if A
    return [super application:application didFinishLaunchingWithOptions:launchOptions];
#else
    return NO;
#endif
}
#else
- (BOOL)application:(UIApplication *)application didFinishLaunchingWithOptions:(NSDictionary *)launchOptions {
    [[JsbBridge sharedInstance] setCallback:^(NSString *a, NSString *b) { run(a); }];
    return YES;
}
#endif

@end
