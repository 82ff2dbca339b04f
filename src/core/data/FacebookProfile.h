/*
 * Holds the outcome of a Facebook login and the profile that comes with it. The token and id are
 * plain strings, while email, name and avatar are promises, so a profile can be handed on before
 * those values arrive. The setters move their argument in and leave the other fields alone, so
 * success, error and profile must each be set to match.
 */
#pragma once

// What the Facebook login code fills and the account screens read; plain holders, never sent as JSON.

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Assets.h"
#include "promises/Promise.h"

namespace OrvaneFramework {

class FacebookProfile {
public:
    const std::string& AccessToken() const { return accessToken_; }
    void SetAccessToken(std::string accessToken) { accessToken_ = std::move(accessToken); }
    const std::string& Id() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }
    const IPromise<std::string>& Email() const { return email_; }
    void SetEmail(IPromise<std::string> email) { email_ = std::move(email); }
    const IPromise<std::string>& Name() const { return name_; }
    void SetName(IPromise<std::string> name) { name_ = std::move(name); }
    const IPromise<Platform::Texture2D*>& Avatar() const { return avatar_; }
    void SetAvatar(IPromise<Platform::Texture2D*> avatar) { avatar_ = std::move(avatar); }

private:
    std::string accessToken_;
    std::string id_;
    IPromise<std::string> email_;
    IPromise<std::string> name_;
    // The promise yields a raw pointer, and no code in this class destroys the texture.
    IPromise<Platform::Texture2D*> avatar_;
};

class FacebookAuthResult {
public:
    const std::string& Error() const { return error_; }
    void SetError(std::string error) { error_ = std::move(error); }
    bool Success() const { return success_; }
    void SetSuccess(bool success) { success_ = success; }
    // None on a failed login.
    const std::shared_ptr<FacebookProfile>& Profile() const { return profile_; }
    void SetProfile(std::shared_ptr<FacebookProfile> profile) { profile_ = std::move(profile); }

private:
    std::string error_;
    // A result that was not filled in reads as a failed login.
    bool success_ = false;
    // Shared, so a caller that copies the pointer keeps the profile after the result is gone.
    std::shared_ptr<FacebookProfile> profile_;
};

}  // namespace OrvaneFramework
