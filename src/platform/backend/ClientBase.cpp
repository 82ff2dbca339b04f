/*
 * Keeps the session state around a client's Transport. Send refuses authenticated calls without a
 * ticket, passes the ticket along, and wraps each login's callback so that the new ticket is
 * stored before the caller is told. Answers handed to Post wait in a queue until Drain runs them.
 */
#include "platform/backend/ClientBase.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/base/Exception.h"
#include "platform/engine/Application.h"

namespace Platform::Backend {

// An empty id passes the check, since all_of is true for no characters. When the check throws, the
// former id stays.
void ClientBase::SetTitleId(std::string titleId) {
    const bool plain =
        std::all_of(titleId.begin(), titleId.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
    if (!plain) throw ArgumentException("A title id has letters and digits only");
    titleId_ = std::move(titleId);
}

void ClientBase::ForgetAllCredentials() { sessionTicket_.clear(); }

std::string ClientBase::DeviceId() const {
    return deviceId_.empty() ? SystemInfo::deviceUniqueIdentifier() : deviceId_;
}

std::size_t ClientBase::Drain() { return answers_.Drain(); }

void ClientBase::Send(ApiCall call, AnswerCallback answer) {
    if (call.authenticated && sessionTicket_.empty()) throw NotLoggedInException();
    const bool login = IsLogin(call.api);
    if (!login) {
        // Transport gets a reference to this local copy, so an implementation that needs the
        // ticket after returning must copy it.
        const std::string ticket = call.authenticated ? sessionTicket_ : std::string();
        Transport(std::move(call), ticket, std::move(answer));
        return;
    }
    // A login's ticket is kept before its caller hears of it, so that the caller can go on at once.
    Transport(std::move(call), {}, [this, answer = std::move(answer)](Answer result) {
        // An error, or data without a string ticket, leaves the former ticket in place. The lambda
        // uses this, so the client must still exist when a login's answer is delivered.
        if (const auto* data = std::get_if<boost::json::object>(&result)) {
            if (const auto* ticket = data->if_contains("SessionTicket"); ticket && ticket->is_string()) {
                sessionTicket_ = std::string(ticket->get_string());
            }
        }
        answer(std::move(result));
    });
}

void ClientBase::Post(AnswerCallback answer, Answer result) {
    // The lambda is mutable so that the stored result can be moved out, which is right only
    // because it runs once.
    answers_.Push([answer = std::move(answer), result = std::move(result)]() mutable { answer(std::move(result)); });
}

}  // namespace Platform::Backend
