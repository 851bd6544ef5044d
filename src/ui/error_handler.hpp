#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "ui/message_dialog.hpp"

namespace tarvick {

/// The text of an error box: `message` with a full stop appended, unless it is empty or its last
/// byte sorts at or before "." (so "...!" and "...." stay as they are).
std::string ErrorBoxText(std::string_view message);

/// The error box of the application's error handler: stop icon, one "OK", captioned `title`.
MessageRequest ErrorBoxRequest(const QString& title, std::string_view message);

/// Runs `work` and shows any exception it throws in an error box through `show`, captioned
/// `title`; EAbort ends `work` silently. Never throws.
void RunGuarded(const std::function<void()>& work, const MessageDialogFn& show, const QString& title) noexcept;

}  // namespace tarvick
