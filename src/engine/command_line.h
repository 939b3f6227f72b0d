// The command line: the runner's own options and those the game declares, read by
// CLI11. The usage and the help are built from the same declarations.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "runner.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace eng {

class CommandLine {
 public:
  // Declares the runner's options (--headless, --script FILE, ...); parse() fills `out`.
  CommandLine(const GameInfo& game, RunOptions& out);
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // Reads one value into the option's place; false refuses it.
  using Reader = std::function<bool(const std::string& value)>;
  // Declares --name taking one value, shown as "--name PLACEHOLDER". The values are
  // read once the whole command line is parsed, each in the order given, so the
  // last one stays; a refused value ends the parse with "--name: <refusal>".
  void addOption(const std::string& name, const std::string& placeholder, const std::string& description,
                 Reader read, const std::string& refusal = "");

  // Reads argv. Returns -1 when the game is to run, else the exit code once the
  // reply is printed: 0 with the help on `out` (--help), 2 with the message and the
  // usage on `err` (a bad command line).
  int parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

  // "usage: program [--help] [--headless] [--script FILE] ...", wrapped.
  std::string usage() const;
  // The usage and one line for each option.
  std::string help() const;

 private:
  struct ValueOption {
    CLI::Option* option;
    Reader read;
    std::string refusal;
  };
  // What is wrong with the words, in the order the reply names it; "" when nothing.
  std::string flagGivenAValue() const;
  std::string readValues() const;

  std::string program_;
  std::unique_ptr<CLI::App> app_;
  RunOptions& out_;
  CLI::Option* headless_ = nullptr;
  std::vector<ValueOption> values_;  // in the order declared
};

}  // namespace eng
