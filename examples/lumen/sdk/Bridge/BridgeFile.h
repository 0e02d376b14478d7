#import <Foundation/Foundation.h>

@protocol BridgeFileDelegate <NSObject>
- (void)callbackFunctionWithData:(NSString *)funName andParams:(NSString *)params;
@end

@interface BridgeFile : NSObject
@property(nonatomic, weak) id<BridgeFileDelegate> delegate;
+ (instancetype)sharedInstance;
- (void)callIOSNative:(NSString *)name andJsonString:(NSString *)json;
@end
