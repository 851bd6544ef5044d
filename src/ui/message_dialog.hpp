#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QPushButton;

namespace tarvick {

/// What a message is about; it picks the icon and, for the standard forms, the caption.
enum class DialogKind { Error, Information, Confirmation };

/// A button of a message dialog; the dialog's answer is the button that closed it.
enum class DialogButton { Yes, No, Ok, Cancel };

/// The buttons a message dialog offers; they always appear as "&Yes", "&No", "OK", "Cancel".
struct DialogButtons {
  bool yes = false;
  bool no = false;
  bool ok = false;
  bool cancel = false;
};

inline constexpr DialogButtons kOkButton{false, false, true, false};
inline constexpr DialogButtons kYesNoCancelButtons{true, true, false, true};

/// Everything a message dialog shows.
struct MessageRequest {
  QString caption;
  DialogKind kind = DialogKind::Information;
  QString text;
  DialogButtons buttons = kOkButton;
};

/// Shows a message and returns the answer; the window holds one, so that tests can answer instead of a user.
using MessageDialogFn = std::function<DialogButton(const MessageRequest&)>;

/// A confirmation question: caption "Confirm", buttons "&Yes", "&No", "Cancel".
MessageRequest ConfirmationRequest(const QString& text);
/// An information report: caption "Information", button "OK".
MessageRequest InformationRequest(const QString& text);
/// An error report: caption "Error", button "OK".
MessageRequest ErrorRequest(const QString& text);

/// Longest message text that a box shows whole, in UTF-16 code units.
inline constexpr int kBoxTextLimit = 500;

/// The text a box shows for `text`: the text itself up to kBoxTextLimit code units; a longer
/// one (a whole template line may reach 64 MiB) keeps its start and its end, with " ... "
/// between them in place of the middle, never splitting a character.
QString ShortenedForBox(const QString& text);

/// The button that Enter presses: "OK" if offered, else "&Yes".
DialogButton DefaultButton(const DialogButtons& buttons);
/// The answer of Escape and of the close box: "Cancel" if offered, else "&No", else "OK".
DialogButton EscapeButton(const DialogButtons& buttons);

/// The modal message box: icon, text and the offered buttons in their fixed order, whatever
/// the desktop's own button order is.
class MessageDialog : public QDialog {
  Q_OBJECT

 public:
  /// Builds the dialog for `request`; the buttons are named YesButton, NoButton, OkButton, CancelButton.
  explicit MessageDialog(const MessageRequest& request, QWidget* parent = nullptr);

  /// The button that closed the dialog; the escape answer until one did.
  DialogButton Answer() const { return answer_; }

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPushButton* AddButton(DialogButton button, const QString& caption, const char* name);

  DialogButtons buttons_;
  DialogButton answer_;
};

/// Shows `request` in a modal MessageDialog centred on the screen and returns the answer.
DialogButton ShowMessageDialog(const MessageRequest& request);

}  // namespace tarvick
