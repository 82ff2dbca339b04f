#pragma once

// Values that belong to a deployment and never to the source (service addresses, keys): a variable of the
// environment, else a line "NAME=value" of the file deployment.env in the data folder. In that file blank lines and
// lines that begin with "#" are skipped and the value runs to the end of its line, spaces around it trimmed.
// Callers never write a value to a log.

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class DeploymentSettings {
public:
    static constexpr std::string_view kFileName = "deployment.env";

    // Empty when neither the environment nor the file has the name, or its value is empty.
    static std::optional<std::string> Get(std::string_view name);
};

}  // namespace Platform
