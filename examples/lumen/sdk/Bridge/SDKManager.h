#import <UIKit/UIKit.h>

@interface SDKManager : NSObject
+ (instancetype)getInstance;
@end
