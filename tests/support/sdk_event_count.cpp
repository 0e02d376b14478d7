#include "support/sdk_event_count.h"

#include <cctype>
#include <set>

#include "platform/objc/message_sends.h"
#include "support/run_binary.h"

namespace sdkwire::testing {

std::map<std::string, ClassText> implementations_of(const std::vector<std::filesystem::path>& sources) {
    std::map<std::string, ClassText> classes;
    for (const std::filesystem::path& source : sources) {
        if (source.extension() != ".mm") continue;
        const std::string text = read_whole_file(source);
        for (const ObjcBlock& block : objc_blocks(text)) {
            if (block.kind == ObjcBlockKind::implementation && !block.category)
                classes[block.class_name] = {text, block};
        }
    }
    return classes;
}

int sdk_sends(const std::map<std::string, ClassText>& classes, const std::string& class_name,
              const std::string& selector, const std::string& sdk_selector, int depth) {
    const auto found = classes.find(class_name);
    if (found == classes.end() || depth > 4) return 0;
    const ObjcMethod* method = found->second.block.definition_of(selector);
    if (!method) return 0;
    const std::string body = found->second.text.substr(method->open_brace, method->close_brace - method->open_brace);
    std::set<std::string> app_delegate_variables;
    for (const std::string declared : {"AppDelegate *", "id<UIApplicationDelegate> "}) {
        for (std::size_t at = body.find(declared); at != std::string::npos; at = body.find(declared, at + 1)) {
            std::size_t end = at + declared.size();
            while (end < body.size() && (std::isalnum(static_cast<unsigned char>(body[end])) || body[end] == '_'))
                ++end;
            app_delegate_variables.insert(body.substr(at + declared.size(), end - at - declared.size()));
        }
    }
    int sends = 0;
    for (const MessageSend& send : message_sends(body)) {
        std::string receiver;
        for (const char character : send.receiver) {
            if (!std::isspace(static_cast<unsigned char>(character))) receiver += character;
        }
        if (receiver.find("SDKManager") != std::string::npos) {
            sends += send.selector == sdk_selector;
        } else if (receiver == "self") {
            sends += sdk_sends(classes, class_name, send.selector, sdk_selector, depth + 1);
        } else if ((receiver.find("UIApplication") != std::string::npos && receiver.ends_with("delegate")) ||
                   app_delegate_variables.contains(receiver)) {
            sends += sdk_sends(classes, "AppDelegate", send.selector, sdk_selector, depth + 1);
        }
    }
    return sends;
}

std::vector<Event> events_of(const std::string& scene_delegate_class) {
    std::vector<Event> events = {
        {"AppDelegate", "application:didFinishLaunchingWithOptions:", "application:didFinishLaunchingWithOptions:"},
        {"AppDelegate", "applicationWillTerminate:", "applicationWillTerminate:"}};
    const std::string open_url = "application:openURL:options:";
    const std::string activity = "application:continueUserActivity:restorationHandler:";
    if (scene_delegate_class.empty()) {
        for (const char* selector : {"applicationWillResignActive:", "applicationDidBecomeActive:",
                                     "applicationWillEnterForeground:", "applicationDidEnterBackground:"}) {
            events.push_back({"AppDelegate", selector, selector});
        }
        events.push_back({"AppDelegate", open_url, open_url});
        events.push_back({"AppDelegate", activity, activity});
        return events;
    }
    for (const char* event : {"WillResignActive:", "DidBecomeActive:", "WillEnterForeground:", "DidEnterBackground:"}) {
        events.push_back({scene_delegate_class, std::string("scene") + event, std::string("application") + event});
    }
    events.push_back({scene_delegate_class, "scene:openURLContexts:", open_url});
    events.push_back({scene_delegate_class, "scene:continueUserActivity:", activity});
    events.push_back({scene_delegate_class, "scene:willConnectToSession:options:", open_url});
    events.push_back({scene_delegate_class, "scene:willConnectToSession:options:", activity});
    return events;
}

}  // namespace sdkwire::testing
