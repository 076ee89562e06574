// Which data file a program loads: the one named on its command line, none, or the first of the
// places below where something of that name exists. An existing file that cannot be read is
// still the one chosen, so a broken file never lets another one in silently.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline constexpr const char* kDataFileName = "Scalvane.Dat";

// What the search needs to know of the process; DataFilePlacesOfThisProcess fills it in.
struct DataFilePlaces {
    std::string configHome;   // the XDG configuration folder; empty when there is none
    std::string programPath;  // the program's own file; empty when unknown
};

DataFilePlaces DataFilePlacesOfThisProcess();

// In order: Scalvane.Dat in the current directory; beside the settings file, in
// <config>/Kelmarq/; the shipped catalogue, <program's folder>/../share/scalvane/Scalvane.Dat
// (installed, and in the build tree, which has the same layout).
std::vector<std::string> DataFileCandidates(const DataFilePlaces& places);

// The shipped catalogue of the program at places.programPath; empty when that is unknown.
std::string ShippedDataFile(const DataFilePlaces& places);
// Whether the two paths name one existing file (a link or another spelling of the path counts).
bool SameFile(const std::string& a, const std::string& b);

// The first candidate for which something of that name exists, readable or not (a FIFO or a
// folder counts); empty when there is none.
std::string FindDataFile(const std::vector<std::string>& candidates);

// --data-file PATH (or --data-file=PATH) and --no-data-file, as both programs take them.
struct DataFileOption {
    enum Mode { Search, Named, NoFile } mode = Search;
    std::string path;
};

// How many words of args a data file option takes from position i on (1, or 2 for --data-file and
// its path), or 0 when args[i] is none: for another option's reader that passes over these.
size_t DataFileOptionLength(const std::vector<std::string>& args, size_t i);

// Takes the options out of args. With leadingOnly, only those before the first other word
// (the command line tool's options come before its command). False, with a message, when
// --data-file has no path.
bool TakeDataFileOptions(std::vector<std::string>& args, DataFileOption& option, std::string& error,
                         bool leadingOnly);

// The file to load: empty for none.
std::string ChooseDataFile(const DataFileOption& option, const DataFilePlaces& places);
