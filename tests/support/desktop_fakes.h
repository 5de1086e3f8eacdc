#ifndef BRENOK_TESTS_SUPPORT_DESKTOP_FAKES_H_
#define BRENOK_TESTS_SUPPORT_DESKTOP_FAKES_H_

#include <array>
#include <functional>
#include <string>

#include "app/desktop_program.h"

namespace brenok::testing {

// The views of a desktop shell that nobody sees: the window stays where it
// is put and is always on a screen, its shape always succeeds, no event
// waits, and the boxes go to `on_message` (dialogs are cancelled at once).
class UnseenDesktop final : public DropWindowView,
                            public BandCanvas,
                            public DesktopEventLoop,
                            public DesktopDialogs {
 public:
  DesktopShell Shell() { return {*this, *this, *this, *this}; }

  void MoveTo(PixelPoint top_left) override { at_ = top_left; }
  PixelPoint Position() const override { return at_; }
  int Dpi() const override { return 96; }
  bool IsOnScreen(PixelPoint) const override { return true; }
  ShapeOutcome ApplyShape(const std::array<ShapeRect, kShapeRectCount>&) override {
    return ShapeOutcome::kShaped;
  }
  void Show() override {}
  void Hide() override {}
  void RaiseTopmost() override {}
  void LowerToBottom() override {}
  void FillBand(const ShapeRect&, Rgb) override {}
  void RunPendingEvents() override { ++event_runs; }
  void Quit() override { ++quits; }
  void ShowMessage(const std::string& text) override {
    if (on_message) on_message(text);
  }
  std::string InputBox(const std::string&, const std::string&) override { return ""; }
  std::string ChooseFolder(const std::string&, const std::string&) override { return ""; }
  void ShowPlainMessage(const std::string& text) override { ShowMessage(text); }
  void RunExtensionDialog(ExtensionDialog& model) override { model.Cancel(); }
  void RunVersionDialog() override {}

  std::function<void(const std::string&)> on_message;
  int quits = 0;
  int event_runs = 0;

 private:
  PixelPoint at_;
};

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_DESKTOP_FAKES_H_
