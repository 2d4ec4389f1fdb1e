#pragma once
// Whether the folder a program was started from holds a yard at all: a program's file copied out
// of its yard, or put in a folder of programs (/usr/local/bin) and started by its name, would
// otherwise take that folder for its data folder, make its files there and tell the clerk of a
// conversion to be done.
#include <string>

namespace corvane {

// The title of the box that tells the clerk the folder holds no yard.
inline constexpr char kNotADataFolderTitle[] = "NOT A DATA FOLDER";

// Whether the folder open at `dir` (its path `folder`, ending in "/", for the message) holds a
// yard: one of the settings files every yard of either edition keeps, which the product's other
// programs write and these programs never make on their own, SYSTEM.DAT and DATEMAST.DAT, named in
// any letter case (a yard the Windows programs wrote may name them in small letters). A folder that
// cannot be listed is taken as holding one: the opens that follow say what is wrong with it. Where
// it holds none, `why` tells the clerk so, naming the folder, and what to do.
bool HoldsYard(const std::string& folder, int dir, std::string* why = nullptr);

}  // namespace corvane
