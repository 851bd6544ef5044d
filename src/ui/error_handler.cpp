#include "ui/error_handler.hpp"

#include <exception>

#include "engine/macro_error.hpp"
#include "ui/qt_text.hpp"

namespace tarvick {

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // Compared as unsigned bytes: a byte from 0x80 up sorts after ".".
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
  return text;
}

MessageRequest ErrorBoxRequest(const QString& title, std::string_view message) {
  return {title, DialogKind::Error, ToQString(ErrorBoxText(message)), kOkButton};
}

void RunGuarded(const std::function<void()>& work, const MessageDialogFn& show, const QString& title) noexcept {
  std::string message;
  try {
    work();
    return;
  } catch (const EAbort&) {
    return;
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
    message = "Unknown error";
  }
  // The box runs outside the catch block, so that a nested event loop never runs while an
  // exception is in flight.
  try {
    show(ErrorBoxRequest(title, message));
  } catch (...) {
  }
}

}  // namespace tarvick
