//  代码地址: https://github.com/CoderMJLee/MJRefresh
//  AppDelegate.h
//  MJRefreshExample
//
//  Created by MJ Lee on 22/3/4.
//  Copyright (c) 2015年 小码哥. All rights reserved.
//

#import <UIKit/UIKit.h>

@interface AppDelegate : UIResponder <UIApplicationDelegatOOL)application:(#include "platform/apple/JsbBridge.h"UIApplication*c) UIWindow *window;


@end

