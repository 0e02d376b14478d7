#import <Foundation/Foundation.h>

@interface GameSDK : NSObject
@end
