/*
 * Keeps the console's table of commands and runs lines against it. A line goes from Run through
 * Split to Execute, which finds the entry by name, calls its handler and turns the returned text
 * or a thrown exception into an Answer. The table is built with the built-in set the first time
 * anything asks for it, and Register and Unregister change that same table, so built-ins can be
 * replaced or removed like the rest. The ad commands answer as soon as the call is made; outcomes
 * that arrive through callbacks go to the log.
 */
#include "game/devtools/GMCommand.h"

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "game/app/GameInitialManager.h"
#include "game/services/RewardType.h"
#include "game/services/UserPropertiesTracker.h"
#include "game/services/ads/AdHelper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace rr {
namespace {

struct Command {
    std::string name;
    std::string help;
    GMCommand::Handler handler;
};

// Letters are compared one by one in lower case, after the sizes, so that the second view is never
// read past its end. The cast to unsigned char is needed because tolower is undefined for a
// negative char.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Refuses extra words before the command does anything, so a mistyped line has no effect.
void NoArguments(std::string_view name, const GMCommand::Arguments& arguments) {
    if (!arguments.empty()) throw CommandError(std::string(name) + " takes no arguments");
}

std::string QualityLevels() {
    std::string text;
    const auto& levels = engine::QualitySettings::current().levels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(i) + " " + levels[i].name;
    }
    return text;
}

// Sets the level only when the whole argument is a number that SetQualityLevel accepts. The usage
// text is built first because both refusals print it.
std::string Quality(const GMCommand::Arguments& arguments) {
    engine::QualitySettings& quality = engine::QualitySettings::current();
    const int last = static_cast<int>(quality.levels().size()) - 1;
    const std::string usage = "Quality: give one level from 0 to " + std::to_string(last) + " (" + QualityLevels() + ")";
    if (arguments.size() != 1) throw CommandError(usage);
    const std::string& text = arguments[0];
    int level = 0;
    // from_chars skips no blanks and stops at the first character that does not fit: "2x" parses
    // as 2 but leaves end before the x, so it is refused. A number too large for an int comes back
    // as an error. The order of the tests matters, as SetQualityLevel must not run on a half-read
    // number.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (error != std::errc() || end != text.data() + text.size() || !quality.SetQualityLevel(level))
        throw CommandError(usage + ", not \"" + text + "\"");
    return "Quality now set to: " + GMCommand::CheckQuality();
}

// Turns a missing ad layer into an answer that names the command, so callers can use the reference
// without a null test.
AdHelper& Ads(std::string_view command) {
    AdHelper* ads = AdHelper::InstanceOrNull();
    if (!ads) throw CommandError(std::string(command) + ": this run has no ad layer");
    return *ads;
}

std::string InitAds(const GMCommand::Arguments& arguments) {
    NoArguments("InitAds", arguments);
    AdHelper& ads = Ads("InitAds");
    // Two things may be missing here, the manager and its settings. Both end as a null settings
    // pointer, so one test covers them before the key is read.
    const GameInitialManager* start = GameInitialManager::IsNull() ? nullptr : GameInitialManager::Instance();
    const InitialSettingData* settings = start ? start->InitSettingData() : nullptr;
    if (!settings) throw CommandError("InitAds: the start-up settings were not read, so there is no key to start the ad layer with");
    ads.Initialize(settings->ironsrc_android_key, UserPropertiesTracker::Instance());
    return "Call Open Ads initialized";
}

std::string AdsFull(const GMCommand::Arguments& arguments) {
    NoArguments("AdsFull", arguments);
    // No callbacks are passed, so unlike AdsReward and AdsBanner this command logs no outcome of
    // its own.
    Ads("AdsFull").ShowInterstitial(nullptr, nullptr, ClickShowAdsType::IntertitialAds);
    return "Call Open Ads Full";
}

std::string AdsReward(const GMCommand::Arguments& arguments) {
    NoArguments("AdsReward", arguments);
    Ads("AdsReward").ShowRewardVideo(
        RewardType::Ruby, [] { engine::Log::Info("GMTool: on watched ad reward"); },
        [] { engine::Log::Info("GMTool: on failed watch video reward"); }, nullptr);
    return "Call Open Ads reward";
}

std::string AdsBanner(const GMCommand::Arguments& arguments) {
    NoArguments("AdsBanner", arguments);
    // The banner's type is the reward's (gems, the first); the ad layer does not read it.
    Ads("AdsBanner").ShowBannerAds(
        static_cast<PositionType>(RewardType::Ruby), AdsBannerPosition::BOTTOM,
        [] { engine::Log::Info("GMTool: on show banner ads success"); },
        [] { engine::Log::Info("GMTool: on show banner ads fail"); });
    return "Call Open Ads Banner";
}

// The one table, made on the first call and kept for the rest of the process. Adding or removing
// an entry can move the others, so a pointer or reference into it must not be kept across such a
// change.
std::vector<Command>& Commands() {
    static std::vector<Command> commands = [] {
        std::vector<Command> made;
        made.push_back({"Help", "Help [COMMAND]: lists the commands, or tells what one does",
                        [](const GMCommand::Arguments& a) {
                            if (a.size() > 1) throw CommandError("Help takes one command's name at most");
                            return GMCommand::Help(a.empty() ? std::string_view() : std::string_view(a[0]));
                        }});
        // The level list in this help text is fixed when the table is built, while Quality's own
        // error text lists the levels afresh on each call.
        made.push_back({"Quality", "Quality LEVEL: sets the graphics quality level (" + QualityLevels() + ")", Quality});
        made.push_back({"CheckQuality", "CheckQuality: tells the graphics quality level in force",
                        [](const GMCommand::Arguments& a) {
                            NoArguments("CheckQuality", a);
                            return GMCommand::CheckQuality();
                        }});
        made.push_back({"InitAds", "InitAds: starts the ad layer with the start-up settings' key", InitAds});
        made.push_back({"AdsFull", "AdsFull: shows an interstitial", AdsFull});
        made.push_back({"AdsReward", "AdsReward: shows a rewarded video; the log tells whether it was watched", AdsReward});
        made.push_back({"AdsBanner", "AdsBanner: shows a banner at the bottom; the log tells whether it showed", AdsBanner});
        return made;
    }();
    return commands;
}

// Returns a pointer into the table, good only until the table next changes, or null when no name
// matches.
Command* Find(std::string_view name) {
    auto& commands = Commands();
    const auto it = std::find_if(commands.begin(), commands.end(), [name](const Command& c) { return SameName(c.name, name); });
    return it == commands.end() ? nullptr : &*it;
}

}  // namespace

void GMCommand::Register(std::string name, std::string help, Handler handler) {
    // Replacing in place keeps the command's position in Names and Help and keeps names unique,
    // whatever their case. The new entry takes the new spelling of the name too.
    if (Command* existing = Find(name)) {
        *existing = {std::move(name), std::move(help), std::move(handler)};
        return;
    }
    Commands().push_back({std::move(name), std::move(help), std::move(handler)});
}

bool GMCommand::Unregister(std::string_view name) {
    return std::erase_if(Commands(), [name](const Command& c) { return SameName(c.name, name); }) > 0;
}

std::vector<std::string> GMCommand::Names() {
    std::vector<std::string> names;
    for (const Command& c : Commands()) names.push_back(c.name);
    return names;
}

// Cuts at runs of white space, so "  Quality  2 " gives "Quality" and "2". There is no quoting: an
// argument cannot contain a space.
GMCommand::Arguments GMCommand::Split(std::string_view line) {
    Arguments words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        const std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Blanks at the end of the line bring i to the end with no word begun; the test keeps an
        // empty word out.
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

GMCommand::Answer GMCommand::Run(std::string_view line) {
    Arguments words = Split(line);
    if (words.empty()) return {};
    // The name is moved out before its slot is erased; what is left in words is just the
    // arguments.
    const std::string name = std::move(words.front());
    words.erase(words.begin());
    return Execute(name, words);
}

GMCommand::Answer GMCommand::Execute(std::string_view name, const Arguments& arguments) {
    const Command* command = Find(name);
    if (!command) return {"Unknown command \"" + std::string(name) + "\"; Help lists the commands", false};
    // A copy: a handler may register or remove commands.
    const Handler handler = command->handler;
    // CommandError is itself a std::exception, so it must be caught first: its message is the
    // whole answer, while other failures get the command's name in front. An exception of another
    // kind goes through to the caller.
    try {
        return {handler(arguments), true};
    } catch (const CommandError& e) {
        return {e.what(), false};
    } catch (const std::exception& e) {
        return {command->name + " failed: " + e.what(), false};
    }
}

std::string GMCommand::Help(std::string_view name) {
    if (!name.empty()) {
        const Command* command = Find(name);
        // Thrown, not returned, so that Execute marks the answer as failed when Help was run as a
        // command. Code that calls Help directly has to catch it.
        if (!command) throw CommandError("Help: there is no command \"" + std::string(name) + "\"; Help lists the commands");
        return command->help;
    }
    std::string text = "Commands (names in any case):";
    for (const Command& c : Commands()) text += "\n  " + c.help;
    return text;
}

std::string GMCommand::CheckQuality() {
    const engine::QualitySettings& quality = engine::QualitySettings::current();
    return quality.level().name + " (" + std::to_string(quality.GetQualityLevel()) + ")";
}

}  // namespace rr
