#import "AppDelegate.h"
#include "x.h"

@implementation SceneDelegate
- (void)scene:(UIScene *)scene willConnectToSession:(UISceneSession *)session options:(UISceneConnectionOptions *)connectionOptions {
    [self scene:scene openURLContexts:connectionOptions.URLContexts];
}
- (void)scene:(UIScene *)scene openURLContexts:(NSSet<UIOpenURLContext *> *)URLContexts {
    AppDelegate *app = (AppDelegate *)[UIApplication sharedApplication].delegate;
    for (UIOpenURLContext *context in URLContexts) [app application:UIApplication.sharedApplication openURL:context.URL options:@{}];
}
- (void)sceneDidBecomeActive:(UIScene *)scene {
    [((AppDelegate *)UIApplication.sharedApplication.delegate) applicationDidBecomeActive:UIApplication.sharedApplication];
}
- (void)sceneWillResignActive:(UIScene *)scene {
    [[SDKWrapper shared] applicationWillResignActive:UIApplication.sharedApplication];
}
@end

@implementation AppDelegate
- (BOOL)application:(UIApplication *)application didFinishLaunchingWithOptions:(NSDictionary *)launchOptions {
    return YES;
}
@end
