#import <Foundation/Foundation.h>

@interface TWTRKit : NSObject
@end
