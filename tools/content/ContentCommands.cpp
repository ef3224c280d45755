/*
 * Encrypts and decrypts content files and prints the notes made from one. Both cipher directions
 * share one command body and differ only in a small table of settings: the function to call, the
 * size limit and which end must be a MIDI file. As parsing runs, a callback stores the chosen job
 * in the caller's function object, and the file work starts when that is called.
 */
#include "tools/content/ContentCommands.h"

#include "game/content/CryptoError.h"
#include "game/content/CryptoHelper.h"
#include "tools/content/ContentChartLoader.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <span>
#include <string_view>

namespace rr::tool {

namespace {

// This and Text only reinterpret memory they do not own, so the argument must outlive the result;
// a temporary would leave it dangling.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string_view Text(const std::vector<std::uint8_t>& v) {
    return {reinterpret_cast<const char*>(v.data()), v.size()};
}

struct InOut {
    std::string in;
    std::string out;
};

// encrypt and decrypt: IN to OUT through one of CryptoHelper's directions. Both ends are checked:
// only a MIDI file is encrypted, and a decryption that gives no MIDI file writes nothing.
struct Cipher {
    const char* name;
    const char* help;
    // A plain function pointer is enough since both directions take bytes and return bytes and
    // need no state of their own.
    std::vector<std::uint8_t> (*transform)(std::span<const std::uint8_t>);
    std::uintmax_t inputLimit;
    bool plainInput;  ///< the input is the MIDI file (encrypt), else the output is (decrypt)
};

// The settings come in as a temporary, so the callback and the job copy them; a captured reference
// would dangle by the time the command runs.
void AddCipherCommand(CLI::App& content, std::function<void()>& command, const Cipher& cipher) {
    const char* name = cipher.name;
    const char* help = cipher.help;
    const auto transform = cipher.transform;
    CLI::App* sub = content.add_subcommand(name, help);
    auto files = std::make_shared<InOut>();
    sub->add_option("IN", files->in, "The file to read")->required();
    sub->add_option("OUT", files->out, "The file to write (replaced whole, or left as it was on failure)")->required();
    sub->callback([&command, files, transform, cipher] {
        command = [files, transform, cipher] {
            const std::string input = ReadWholeFile(files->in, cipher.inputLimit);
            // Stops a file that is already encrypted, or any other wrong file, from being
            // encrypted into something the game could not read.
            if (cipher.plainInput) RequireMidiFile(input, files->in, "not a MIDI file, so not encrypted");
            std::vector<std::uint8_t> output;
            try {
                output = transform(Bytes(input));
            } catch (const Veltrano::CryptoError& e) {
                throw ToolError(files->in + ": " + e.what());
            }
            // CBC has no integrity check of its own, so a wrong key or a damaged file can give
            // garbage without an error; the MIDI check catches output that is no MIDI file.
            if (!cipher.plainInput) RequireMidiFile(Text(output), files->in, "decrypts to no MIDI file");
            // The last step, after all checks, so a failure before it leaves OUT as it was.
            WriteFileAtomically(files->out, Text(output));
        };
    });
}

}  // namespace

struct NotesArgs {
    std::string file;
    std::string difficulty;
    bool plain = false;
};

// The options keep references to the three variables and write them during parsing, so the caller
// must keep them alive until then.
void AddContentFileOptions(CLI::App& sub, std::string& file, std::string& difficulty, bool& plain) {
    sub.add_option("FILE", file, "The content file (encrypted; a plain MIDI file with --plain)")->required();
    sub.add_option("--difficulty", difficulty, "SuperEasy, Easy, Normal, Advanced or SuperHard")
        ->check(kDifficultyNames)->required();
    sub.add_flag("--plain", plain, "FILE is a plain MIDI file, not encrypted");
}

void AddContentCommands(CLI::App& app, std::function<void()>& command, Streams streams) {
    CLI::App* content =
        app.add_subcommand("content",
                           "Encrypted content files: AES-256-CBC with the content key (RR_CONTENT_PASSPHRASE and "
                           "RR_CONTENT_SALT override the built-in one).");
    content->require_subcommand(1);
    // The size limit follows the input: the MIDI limit when encrypting, the content-file limit
    // when decrypting.
    AddCipherCommand(*content, command,
                     {"encrypt", "Encrypt a plain MIDI file into a content file.",
                      &Veltrano::CryptoHelper::EnCryptContentFile, input_limit::kMidiFile, true});
    AddCipherCommand(*content, command,
                     {"decrypt", "Decrypt a content file back into its plain MIDI file.",
                      &Veltrano::CryptoHelper::DeCryptContentFile, input_limit::kContentFile, false});

    CLI::App* notes =
        content->add_subcommand("notes", "Print the notes the content library generates for one difficulty, as JSON.");
    auto args = std::make_shared<NotesArgs>();
    AddContentFileOptions(*notes, args->file, args->difficulty, args->plain);
    notes->callback([&command, args, streams] {
        command = [args, streams] {
            // The chart is complete before any JSON is written, so a file that cannot be read
            // leaves no half document on the output.
            const auto chart = LoadContentChart(args->file, DifficultyArgument(args->difficulty), args->plain);
            JsonStream json(streams.out);
            level::WriteContentNotesJson(chart, json);
        };
    });
}

}  // namespace rr::tool
