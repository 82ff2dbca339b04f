/*
 * Collects the functions and tables that other source files register through the macros, and hands
 * out a copy.
 */
#include "server/CloudFunctions.h"

#include <utility>

namespace TowerServer {

namespace {

// Filled during static initialisation, read afterwards.
Platform::Backend::CloudFunctionTable& Registered() {
    // Built on first use, so registrations work whatever order the files' static initialisers run
    // in.
    static Platform::Backend::CloudFunctionTable table;
    return table;
}

}  // namespace

bool CloudFunctions::Add(std::string name, Platform::Backend::CloudFunction function) {
    Registered().functions.insert_or_assign(std::move(name), std::move(function));
    return true;
}

bool CloudFunctions::AddTable(std::string sql) {
    Registered().schema.push_back(std::move(sql));
    return true;
}

Platform::Backend::CloudFunctionTable CloudFunctions::Table() { return Registered(); }

}  // namespace TowerServer
