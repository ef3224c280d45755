/*
 * Checks the encryption of content files: the key derivation, the cipher with its padding, and the
 * environment variables that replace the built-in passphrase and salt. The fixture clears both
 * variables before a test body runs, and a test that needs other settings nests its own ScopedEnv
 * inside. Fixed ciphertexts tie the results to outside tools, while round trips and damaged input
 * cover lengths and failures. ErrorOf turns a CryptoError into its text so that tests can match
 * the message.
 */
#include "game/content/CryptoError.h"
#include "game/content/CryptoHelper.h"
#include "game/content/GlobalKey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace Veltrano {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;
using ::testing::Not;

// Sets (or with nullptr removes) an environment variable while it lives, then restores it.
class ScopedEnv {
public:
    // Keeps only the pointer to the name, so the name must outlive the object. A null value
    // removes the variable, while an empty string sets it to empty, which is a different state.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may become invalid
        // once the variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly after a later change, so copying
    // is ruled out.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    // Without a value the variable did not exist before, and the destructor removes it again
    // instead of setting it to empty.
    std::optional<std::string> old_;
};

// Every test starts from the built-in passphrase and salt.
class CryptoHelperTest : public ::testing::Test {
protected:
    // Fixture members are built before the test body and destroyed after it. Overrides made in a
    // test therefore end first and put back the unset state, and only then does the process get
    // its own variables back.
    ScopedEnv passphrase_{GlobalKey::kPassphraseVariable, nullptr};
    ScopedEnv salt_{GlobalKey::kSaltVariable, nullptr};
};

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Gives an empty string when decryption succeeds and drops the plain bytes. Exceptions of other
// types pass through and fail the test.
std::string ErrorOf(const Bytes& cipher) {
    try {
        CryptoHelper::DeCryptContentFile(cipher);
    } catch (const CryptoError& e) {
        return e.what();
    }
    return "";
}

// Ciphertexts made outside the game (Python's hashlib for the key, `openssl enc` for AES), so
// these pin the derivation that our content tools share.
const Bytes kHelloBuiltIn = {0x31, 0x3d, 0xd1, 0x2b, 0xcd, 0x46, 0x80, 0x13,
                             0x53, 0xc7, 0xdf, 0x96, 0xa7, 0x7c, 0xb4, 0x1b};
// The ciphertext of empty content is still one block, made of padding alone.
const Bytes kEmptyBuiltIn = {0x60, 0x57, 0x7e, 0x94, 0xbc, 0xd6, 0xf8, 0xa1,
                             0x7e, 0x68, 0x41, 0xfe, 0x68, 0xc2, 0x3f, 0xe8};
// The same text as kHelloBuiltIn under the passphrase and salt that the first test sets, so the
// two differ only through the key.
const Bytes kHelloStudioKey = {0x87, 0x5b, 0xca, 0xc6, 0xa7, 0x48, 0x86, 0x66,
                               0x3c, 0x0c, 0xa9, 0xf6, 0x9e, 0xd6, 0x33, 0xcc};

TEST_F(CryptoHelperTest, DecryptsWhatTheContentToolsMake) {
    EXPECT_EQ(CryptoHelper::DeCryptContentFile(kHelloBuiltIn), Text("MThd content"));
    EXPECT_EQ(CryptoHelper::DeCryptContentFile(kEmptyBuiltIn), Bytes{});
    // Encryption can be compared byte for byte because equal input and settings give equal output,
    // with nothing random mixed in.
    EXPECT_EQ(CryptoHelper::EnCryptContentFile(Text("MThd content")), kHelloBuiltIn);

    // Both variables are changed after the built-in settings were already used, so the key
    // settings must be read again on each call; keeping the first key would fail here.
    ScopedEnv passphrase(GlobalKey::kPassphraseVariable, "Studio key");
    ScopedEnv salt(GlobalKey::kSaltVariable, "0011223344556677");
    EXPECT_EQ(CryptoHelper::DeCryptContentFile(kHelloStudioKey), Text("MThd content"));
}

TEST_F(CryptoHelperTest, RoundTripKeepsEveryLengthIncludingEmpty) {
    // The sizes lie around the 16-byte block: 15 bytes fit into one block with a single padding
    // byte, while 16 bytes need a second block, (16 / 16 + 1) * 16 = 32.
    for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 1000u}) {
        Bytes plain(size);
        for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<std::uint8_t>(i * 37 + 11);
        const Bytes cipher = CryptoHelper::EnCryptContentFile(plain);
        EXPECT_EQ(cipher.size(), (size / 16 + 1) * 16) << size;  // PKCS#7 always adds padding
        EXPECT_EQ(CryptoHelper::DeCryptContentFile(cipher), plain) << size;
    }
}

TEST_F(CryptoHelperTest, DerivationAndCipherAreSeparateSteps) {
    const auto password = CryptoHelper::PasswordBytes(GlobalKey::GetMidiKey());
    const CryptoHelper::DerivedKey key = CryptoHelper::DeriveKey(password, GlobalKey::GetSalt());
    EXPECT_EQ(CryptoHelper::Decrypt(kHelloBuiltIn, key), Text("MThd content"));
    // AES_Decrypt receives the password only, so it has to derive the key itself, with the same
    // salt as the explicit derivation above.
    EXPECT_EQ(CryptoHelper::AES_Decrypt(kHelloBuiltIn, password), Text("MThd content"));
    const Bytes other = Text("another file");
    EXPECT_EQ(CryptoHelper::AES_Encrypt(other, password), CryptoHelper::Encrypt(other, key));
}

TEST_F(CryptoHelperTest, DamagedLastBlockFailsWithAPaddingError) {
    // A changed byte garbles the last plain block; now and then the garble ends in valid padding
    // (one byte 0x01 in 256) and gives wrong trailing bytes instead, never the original.
    const Bytes plain = Text("MThd and enough bytes for two blocks");
    const Bytes cipher = CryptoHelper::EnCryptContentFile(plain);
    int paddingErrors = 0;
    // The text has 36 bytes and is padded to 48, so this walks over cipher bytes 32 to 47, the
    // block that holds the padding.
    for (std::size_t i = cipher.size() - 16; i < cipher.size(); ++i) {
        for (std::uint8_t flip : {0x01, 0x80}) {
            Bytes damaged = cipher;
            damaged[i] ^= flip;
            const std::string error = ErrorOf(damaged);
            if (!error.empty()) {
                EXPECT_THAT(error, HasSubstr("bad padding"));
                ++paddingErrors;
            } else {
                // ErrorOf dropped the bytes, so the damaged data is decrypted once more to compare
                // them.
                EXPECT_NE(CryptoHelper::DeCryptContentFile(damaged), plain) << "byte " << i;
            }
        }
    }
    // 16 bytes with 2 flips each make 32 attempts, which leaves room for two that happen to end in
    // valid padding. Key and text are fixed, so the count is the same on each run.
    EXPECT_GE(paddingErrors, 30);
}

TEST_F(CryptoHelperTest, WrongPassphraseOrSaltFails) {
    // Encrypted under the built-in settings, before either override exists.
    const Bytes cipher = CryptoHelper::EnCryptContentFile(Text("MThd"));
    {
        ScopedEnv passphrase(GlobalKey::kPassphraseVariable, "RhythmRunnerContent-02");
        EXPECT_THAT(ErrorOf(cipher), HasSubstr("bad padding"));
    }
    {
        ScopedEnv salt(GlobalKey::kSaltVariable, "3A915C07E42BD867");  // the built-in salt but its last bit
        EXPECT_THAT(ErrorOf(cipher), HasSubstr("bad padding"));
    }
    // Both overrides have ended, so the same ciphertext must decrypt again; this shows that the
    // failures came from the settings and not from the data.
    EXPECT_EQ(ErrorOf(cipher), "");
}

TEST_F(CryptoHelperTest, LengthMustBeANonZeroMultipleOfSixteen) {
    // Length 0 is refused as well: even empty content encrypts to 16 bytes, so an empty ciphertext
    // cannot come from encryption.
    for (std::size_t size : {0u, 1u, 15u, 17u, 33u})
        EXPECT_THAT(ErrorOf(Bytes(size, 0x5A)), HasSubstr("must be a non-zero multiple of 16")) << size;
}

TEST_F(CryptoHelperTest, KeySettingsOverrideTheBuiltInOnes) {
    const std::string builtIn = GlobalKey::GetMidiKey();
    EXPECT_EQ(builtIn.size(), 22u);
    // The built-in passphrase is limited to visible ASCII without spaces, so it can be typed into
    // an environment variable unchanged.
    for (char c : builtIn) EXPECT_TRUE(c > 0x20 && c < 0x7F);

    ScopedEnv passphrase(GlobalKey::kPassphraseVariable, "x");
    ScopedEnv salt(GlobalKey::kSaltVariable, "0123456789abcDEF");
    EXPECT_EQ(GlobalKey::GetMidiKey(), "x");
    // Two digits make one byte, in reading order and in either case: 01 becomes 0x01 and the final
    // EF becomes 0xEF.
    EXPECT_EQ(GlobalKey::GetSalt(), (std::array<std::uint8_t, 8>{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}));
}

TEST_F(CryptoHelperTest, MalformedKeySettingsAreErrorsThatHideTheValue) {
    // Covers too few digits, 17 digits, a letter outside a to f at the end, and a leading space,
    // which is not trimmed.
    for (const char* bad : {"", "0011", "00112233445566778", "001122334455667g", " 0011223344556677"}) {
        ScopedEnv salt(GlobalKey::kSaltVariable, bad);
        try {
            GlobalKey::GetSalt();
            ADD_FAILURE() << "salt accepted: '" << bad << "'";
        } catch (const CryptoError& e) {
            EXPECT_THAT(e.what(), HasSubstr("RR_CONTENT_SALT must be 16 hexadecimal digits"));
            // Every text contains the empty string, so looking for a leaked value makes sense only
            // when there are characters to find.
            if (*bad) {
                EXPECT_THAT(e.what(), Not(HasSubstr(bad)));
            }
        }
        // A bad setting stops decryption of a valid ciphertext; there is no silent return to the
        // built-in salt.
        EXPECT_THROW(CryptoHelper::DeCryptContentFile(kHelloBuiltIn), CryptoError);
    }
    // The salt overrides ended with the loop, so from here only the passphrase can cause the
    // errors.
    ScopedEnv passphrase(GlobalKey::kPassphraseVariable, "");
    EXPECT_THROW(GlobalKey::GetMidiKey(), CryptoError);
    EXPECT_THROW(CryptoHelper::EnCryptContentFile(Text("MThd")), CryptoError);
}

}  // namespace
}  // namespace Veltrano
