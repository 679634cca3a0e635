#pragma once
#include <string>
#include <vector>

// Each command of wumpkins-data takes its arguments (without the command name)
// and returns the process exit code.
int cmdUnpack(const std::vector<std::string>& args);
int cmdPack(const std::vector<std::string>& args);
int cmdInfo(const std::vector<std::string>& args);
int cmdImage(const std::vector<std::string>& args);
int cmdLevel(const std::vector<std::string>& args);
int cmdPlay(const std::vector<std::string>& args);
int cmdSession(const std::vector<std::string>& args);
int cmdDemo(const std::vector<std::string>& args);
int cmdRecord(const std::vector<std::string>& args);
