// Runs a program with the given standard input and collects what it writes, for the
// end-to-end tests of orato-fmt.
#pragma once

#include <string>
#include <vector>

namespace orato::testing {

struct CommandResult {
  int exit_code = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// env: extra NAME=VALUE settings; a NAME without "=" removes the variable.
// stdout_path: when not empty, standard output goes to that file instead of a pipe.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& input,
                         const std::vector<std::string>& env = {},
                         const std::string& stdout_path = "");

}  // namespace orato::testing
