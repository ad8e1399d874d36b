#pragma once
// The local save file's cipher: one plaintext encrypted three times, separately,
// under three keys; loading accepts the file only when all three agree.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class GameData_Crypto {
public:
    // What Decrypt and Encrypt throw: damaged blocks, disagreeing copies, a cipher failure.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static constexpr const char* kKeySettings[3] = {"save.key_text.1", "save.key_text.2", "save.key_text.3"};

    // Reads the three key texts from the build settings and rearranges each once.
    GameData_Crypto();

    // The whole file image: three rotated lengths, then the three blocks.
    std::vector<uint8_t> Encrypt(std::span<const uint8_t> data) const;
    // The plaintext of a file image; bytes after block 3 are ignored.
    std::vector<uint8_t> Decrypt(std::span<const uint8_t> data) const;

    // The rearranged key texts are never shown; tests only ask whether they exist.
    bool HasKeys() const { return _hasKeys; }

private:
    std::string _cryptoKey_1, _cryptoKey_2, _cryptoKey_3;
    bool _hasKeys = false;
};
