// Writes the terminal key fuzzer's seed inputs into a folder: every key
// sequence the decoder knows, alone, with a modifier and among characters;
// unknown and overlong sequences; and each of them cut into two reads at every
// place, with and without a check that reads nothing in between.
// Usage: make_terminal_seeds FOLDER
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/terminal_input.h"

namespace {

bool write_seed(const std::string& folder, int number, const std::vector<std::string>& reads) {
  const std::vector<std::uint8_t> bytes = fuzz::terminal_input(reads);
  const std::string path = folder + "/seed-" + std::to_string(number);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_terminal_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<std::string> sequences;
  for (const char letter : std::string("ABCDFHPQRS")) {
    sequences.push_back(std::string("\x1b[") + letter);
    sequences.push_back(std::string("\x1bO") + letter);
    sequences.push_back(std::string("\x1b[1;5") + letter);
  }
  for (const int number :
       {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24}) {
    sequences.push_back("\x1b[" + std::to_string(number) + "~");
    sequences.push_back("\x1b[" + std::to_string(number) + ";2~");
  }
  // Unknown, cut short, overlong, and characters around them.
  for (const char* other :
       {"\x1b[99~", "\x1b[Z", "\x1bOZ", "\x1b", "\x1b[", "\x1b[1;", "\x1b\x1b[A", "\x1b[00000001~",
        "\x1b[000000001~", "ab\r\x1b[Bc", "\x03\x1c\x1a"}) {
    sequences.emplace_back(other);
  }
  bool ok = true;
  int number = 0;
  for (const std::string& sequence : sequences) {
    ok = write_seed(folder, number++, {sequence}) && ok;
    for (std::size_t cut = 1; cut < sequence.size(); ++cut) {
      const std::string head = sequence.substr(0, cut);
      const std::string tail = sequence.substr(cut);
      ok = write_seed(folder, number++, {head, tail}) && ok;
      ok = write_seed(folder, number++, {head, "", tail}) && ok;
    }
  }
  std::printf("%d seeds in %s\n", number, folder.c_str());
  return ok ? 0 : 1;
}
