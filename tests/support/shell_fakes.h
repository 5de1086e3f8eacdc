/*
 * Stands in for the user in tests: each question is recorded, then answered from the front of a
 * queue the test filled beforehand. Input boxes and folder choices have separate queues, so their
 * answers cannot mix, while messages are only recorded.
 */
#ifndef BRENOK_TESTS_SUPPORT_SHELL_FAKES_H_
#define BRENOK_TESTS_SUPPORT_SHELL_FAKES_H_

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "app/shell_services.h"

namespace brenok {

// Shell services that answer from queues and record what was asked.
class RecordingShell final : public ShellServices {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::string InputBox(const std::string& prompt, const std::string& initial) override {
    prompts.emplace_back(prompt, initial);
    return Next(input_answers);
  }
  std::string ChooseFolder(const std::string& title, const std::string& start_folder) override {
    folder_titles.push_back(title);
    folder_starts.push_back(start_folder);
    return Next(folder_answers);
  }
  std::vector<std::string> messages;
  std::vector<std::pair<std::string, std::string>> prompts;  // prompt, preset text
  std::vector<std::string> folder_titles;
  std::vector<std::string> folder_starts;
  std::deque<std::string> input_answers;   // "" (cancel) when empty
  std::deque<std::string> folder_answers;  // "" (cancel) when empty

 private:
  // An empty queue answers as a cancel does, so a test need queue only the answers it cares about.
  static std::string Next(std::deque<std::string>& answers) {
    if (answers.empty()) return "";
    // Copied first, because front() gives a reference that pop_front() ends.
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace brenok

#endif  // BRENOK_TESTS_SUPPORT_SHELL_FAKES_H_
