// The program's own string table: texts that menus, lists and dialogs look up by string id.
#pragma once

#include <map>
#include <string>

// Every text of the table, by string id, in CP932.
std::map<unsigned, std::string> ProgramStringTable();
