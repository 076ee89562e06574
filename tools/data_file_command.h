// scalvane-cli data-file: which data file the catalogue was loaded from, and what came of it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct CatalogueReport;

// args: the words after "data-file" (none, or --help). Loads the catalogue as the other commands
// do and prints one line: the file and the categories it added, or why it added none. Exit 0
// when a file was read or none was wanted; 1 when the chosen file was missing or unreadable; 2
// for a usage error.
int RunDataFileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void PrintDataFileUsage(std::ostream& out);

// The line itself, from what the last load reported; path as it was chosen.
std::string DataFileReport(const CatalogueReport& units, const std::string& path, int& status);
