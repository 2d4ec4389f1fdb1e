#pragma once
// A program's start, as its window and the scenario runner make it. The work that programs
// stopped in the middle of writing left in the folders it writes is undone first and the clerk
// told (RollBackAtStart); then its first forms load, reading the data folder (the proposed ticket
// number, the period, the voucher date, the lists). A save on another workstation may stop between
// that rollback and those reads, or while a read waits for its holds, and leave what the first
// screen shows half written; a running program's commit may overlap them. So the loads are one read
// under a look before and after them (LookedReadOfWhatItOpens), judged over the files they opened
// and no other: a save of other files neither delays the start nor ends it. Where the look after
// them undid such work (told as a start tells it), or a commit over what they opened overlapped
// them, every form is unloaded and the forms load afresh, before the clerk works on them; where
// such work waits (it cannot be undone now), the start is made again, which tells the clerk so as
// a start does; where another program kept saving over what they opened for the whole wait, the
// clerk is told so and the program ends. Work that waits since the start itself was told by it,
// and the forms load over it, but read no figure from the files it names: their open meets it
// (OpenWatch), the clerk is told that the program cannot read them until that work is undone, and
// the program ends. The files the loads read are looked at once more after them, in every folder
// they lie in: where work waits over them, no form is left showing what was read, the clerk is
// told, and the program ends; where work was undone there, the start is made again, five times at
// the most: past that, the clerk is told that other programs kept stopping under the loads, and
// the program ends.
namespace corvane {

class Application;
class Program;

void StartProgram(Program& program, Application& app);

}  // namespace corvane
