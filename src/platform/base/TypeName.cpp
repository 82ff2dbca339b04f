#include "platform/base/TypeName.h"

#include <cctype>
#include <vector>

namespace Platform::detail {

namespace {

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':'; }

std::string ShortenIdentifier(std::string_view qualified) {
    const auto colons = qualified.rfind("::");
    return std::string(colons == std::string_view::npos ? qualified : qualified.substr(colons + 2));
}

}  // namespace

std::string ShortenTypeName(std::string_view qualified) {
    std::string out;
    // Where the latest name began in `out`, per depth of template arguments: a "::" after a template's arguments
    // names a class nested in it, which replaces the template's whole name.
    std::vector<std::size_t> nameStarts(1, 0);
    std::size_t i = 0;
    while (i < qualified.size()) {
        // Anonymous namespaces are a qualifier like any other.
        for (std::string_view anonymous : {"{anonymous}::", "(anonymous namespace)::"}) {
            if (qualified.substr(i).starts_with(anonymous)) i += anonymous.size();
        }
        if (i >= qualified.size()) break;
        if (IsIdentifierChar(qualified[i])) {
            std::size_t j = i;
            while (j < qualified.size() && IsIdentifierChar(qualified[j])) ++j;
            if (qualified[i] == ':') out.resize(nameStarts.back());
            nameStarts.back() = out.size();
            std::string id = ShortenIdentifier(qualified.substr(i, j - i));
            // Standard strings read as the runtime's "string".
            if (id == "basic_string" && j < qualified.size() && qualified[j] == '<') {
                int depth = 0;
                std::size_t k = j;
                for (; k < qualified.size(); ++k) {
                    if (qualified[k] == '<') ++depth;
                    if (qualified[k] == '>' && --depth == 0) break;
                }
                out += "string";
                i = k + 1;
                continue;
            }
            out += id;
            i = j;
        } else {
            if (qualified[i] == ' ' && i + 1 < qualified.size() && qualified[i + 1] == '>') {
                ++i;  // "Name<int >" -> "Name<int>"
                continue;
            }
            if (qualified[i] == '<') nameStarts.push_back(out.size() + 1);
            if (qualified[i] == '>' && nameStarts.size() > 1) nameStarts.pop_back();
            out += qualified[i++];
        }
    }
    return out;
}

}  // namespace Platform::detail
