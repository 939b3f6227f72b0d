// Options declared to CLI11, read once it has parsed the words, its errors said in
// the program's words, and a usage in the form the README shows.
#include "command_line.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <sstream>

#include "log.h"
#include "numbers.h"

namespace eng {

namespace {

constexpr size_t kUsageWidth = 80;
constexpr size_t kHelpColumn = 24;

bool parseSize(const std::string& s, int& w, int& h) {
  auto xpos = s.find('x');
  if (xpos == std::string::npos) return false;
  auto a = parseWhole(std::string_view(s).substr(0, xpos), 64, 16384);
  auto b = parseWhole(std::string_view(s).substr(xpos + 1), 64, 16384);
  if (!a || !b) return false;
  w = static_cast<int>(*a);
  h = static_cast<int>(*b);
  return true;
}

// "--script FILE", "--headless".
std::string nameAndPlaceholder(const CLI::Option* opt) {
  std::string s = "--" + opt->get_lnames().front();
  if (!opt->get_type_name().empty()) s += " " + opt->get_type_name();
  return s;
}

// "usage: name [--help] ...", wrapped under its first option.
std::string usageOf(const CLI::App& app, const std::string& name) {
  const std::string head = "usage: " + name;
  const std::string indent(head.size() + 1, ' ');
  std::string out = head;
  size_t lineSize = head.size();
  for (const CLI::Option* opt : app.get_options()) {
    std::string item = "[" + nameAndPlaceholder(opt) + "]";
    if (lineSize + 1 + item.size() > kUsageWidth) {
      out += "\n" + indent;
      lineSize = indent.size();
    } else {
      out += " ";
      ++lineSize;
    }
    out += item;
    lineSize += item.size();
  }
  return out + "\n";
}

// Builds the usage and the help from the declarations.
class UsageFormatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* app, std::string name) const override { return usageOf(*app, name); }

  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const override {
    std::ostringstream o;
    o << make_usage(app, name) << "\noptions:\n";
    for (const CLI::Option* opt : app->get_options()) {
      std::string left = "  " + (opt->get_snames().empty() ? "" : "-" + opt->get_snames().front() + ", ") +
                         nameAndPlaceholder(opt);
      o << left << std::string(left.size() < kHelpColumn ? kHelpColumn - left.size() : 1, ' ')
        << opt->get_description() << "\n";
    }
    return o.str();
  }
};

// What is wrong with the first argument no option took.
std::string leftOverMessage(const std::string& arg) {
  if (arg.size() > 1 && arg[0] == '-') return "unknown option " + arg.substr(0, arg.find('='));
  return "unexpected argument \"" + arg + "\"";
}

}  // namespace

CommandLine::CommandLine(const GameInfo& game, RunOptions& out)
    : program_(game.program), app_(std::make_unique<CLI::App>("", game.program)), out_(out) {
  app_->formatter(std::make_shared<UsageFormatter>());
  app_->set_help_flag("-h,--help", "print this help and exit");
  // Unknown options are named by parse() itself, in the order given.
  app_->allow_extras();
  app_->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  headless_ = app_->add_flag("--headless")->description("no window and no sound; a script drives the game");

  auto text = [](std::string& place) {
    return [&place](const std::string& v) {
      place = v;
      return true;
    };
  };
  addOption("script", "FILE", "the script to run (headless: standard input when none)", text(out.script));
  addOption("platform", "NAME", "the platform name the game sees", text(out.platform));
  addOption(
      "api-level", "N", "the Android API level the game sees",
      [&out](const std::string& v) {
        auto n = parseWhole(v, 0, 1000);
        if (n) out.apiLevel = static_cast<int>(*n);
        return n.has_value();
      },
      "needs a whole number from 0 to 1000");
  addOption("model", "NAME", "the device model the game sees", text(out.model));
  addOption(
      "screen", "WxH", "the screen (or first window) size in pixels",
      [&out](const std::string& v) { return parseSize(v, out.screenW, out.screenH); },
      "needs WIDTHxHEIGHT in pixels from 64 to 16384");
  addOption(
      "seed", "N", "seeds the random generator so a run can be repeated",
      [&out](const std::string& v) {
        auto n = parseWhole(v, 0);
        if (n) out.seed = static_cast<unsigned long long>(*n);
        return n.has_value();
      },
      "needs a whole number");
  addOption("scene", "NAME", "start in this scene", [&out](const std::string& v) {
    out.scene = v;  // given empty, it names no scene: refused like any unknown one
    return true;
  });
  addOption("assets", "DIR", "the folder with images/ and sounds/", text(out.assets));
}

CommandLine::~CommandLine() = default;

void CommandLine::addOption(const std::string& name, const std::string& placeholder,
                            const std::string& description, Reader read, const std::string& refusal) {
  CLI::Option* option = app_->add_option("--" + name, description)->type_name(placeholder);
  values_.push_back({option, std::move(read), refusal.empty() ? "refused" : refusal});
}

// A flag takes no value: one given after '=' leaves a result other than a plain
// flag's.
std::string CommandLine::flagGivenAValue() const {
  const std::string name = headless_->get_lnames().front();
  const std::string plain = headless_->get_flag_value(name, "");
  for (const std::string& given : headless_->results())
    if (given != plain) return "--" + name + ": takes no value";
  return "";
}

// Every value in the order declared, then given; the first refusal is the reply.
std::string CommandLine::readValues() const {
  for (const ValueOption& v : values_)
    for (const std::string& given : v.option->results())
      if (!v.read(given)) return "--" + v.option->get_lnames().front() + ": " + v.refusal;
  return "";
}

int CommandLine::parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  bool helpAsked = false;
  std::string message;
  try {
    app_->parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    helpAsked = true;
  } catch (const CLI::ArgumentMismatch&) {
    // The words ran out before an option's value: only the last word can lack one.
    // A flag given a value came before that word, so it is named first.
    std::string last = argc > 1 ? argv[argc - 1] : "";
    const CLI::Option* option = app_->get_option_no_throw(last.substr(0, last.find('=')));
    message = flagGivenAValue();
    if (message.empty() && option) message = "--" + option->get_lnames().front() + ": needs a value";
    if (message.empty()) message = "a value is missing";
  } catch (const CLI::ParseError& e) {
    message = e.what();  // none of the above: this CLI11's own words
  }
  if (message.empty()) message = flagGivenAValue();
  if (message.empty()) message = readValues();
  if (message.empty() && helpAsked) {
    out << help();
    return 0;
  }
  // Unknown options are named here, in the order given, after every refused value.
  if (message.empty())
    if (auto left = app_->remaining(); !left.empty()) message = leftOverMessage(left.front());
  if (message.empty()) {
    out_.headless = headless_->count() > 0;
    return -1;
  }
  err << program_ << ": " << validUtf8(message) << "\n" << usage();
  return 2;
}

std::string CommandLine::usage() const { return usageOf(*app_, program_); }

std::string CommandLine::help() const { return app_->help(); }

}  // namespace eng
