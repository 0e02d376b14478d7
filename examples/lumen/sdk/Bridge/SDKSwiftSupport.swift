import Foundation

@objc public class SDKSwiftSupport: NSObject {}
