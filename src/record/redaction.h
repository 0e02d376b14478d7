#pragma once

// Keeps the Oversea edition's credential values out of what the preview prints and the report
// holds: each is shown as "<redacted: SDKWIRE_…>", named by its setting.

#include <string>
#include <string_view>
#include <vector>

#include "platform/plist/property_list.h"
#include "record/run_notes.h"

namespace sdkwire {

struct Secret {
    std::string setting;  // SDKWIRE_…
    std::string value;
};

// The credential settings as the run reads them (credentials.h); none when they cannot all be
// read, since a run then stops before it writes any.
std::vector<Secret> credential_secrets();

class Redaction {
public:
    explicit Redaction(std::vector<Secret> secrets);

    // Also takes for secrets the values that the run's property-list writes replace with a secret
    // (an earlier run's credentials, say), each under the setting of the secret that replaces it.
    void add_replaced_values(const std::vector<PropertyListKeyNote>& keys);

    // The value with every string that equals a secret replaced by the secret's marker.
    PlistValue redacted(const PlistValue& value) const;
    // The text with every property-list string element whose whole content is a secret, as the
    // XML writer writes it, holding the secret's marker instead.
    std::string redacted_xml(std::string_view text) const;
    // Whether redacted_xml would change the text: most files a run writes hold no secret, and
    // are then shown as they are, without a copy.
    bool holds_secret_xml(std::string_view text) const;

    static std::string marker(std::string_view setting);

private:
    void add(std::string setting, std::string value);
    void add_replaced(const PlistValue& before, const PlistValue& after);

    std::vector<Secret> secrets_;
};

}  // namespace sdkwire
