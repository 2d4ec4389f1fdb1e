#pragma once
// A program's start, as its window and the scenario runner make it. The work that programs
// stopped in the middle of writing left in the folders it writes is undone first and the clerk
// told (RollBackAtStart); then its first forms load, reading the data folder (the proposed ticket
// number, the period, the voucher date, the lists). A save on another workstation may stop between
// that rollback and those reads, or while a read waits for its holds, and leave what the first
// screen shows half written: so the data folder is looked at before and after the loads, as a
// running screen's read is (LookedRead). Where the look after them undid such work (told as a
// start tells it), every form is unloaded and the forms load afresh, before the clerk works on
// them; where such work waits (it cannot be undone now), the start is made again, which tells
// the clerk so as a start does. Work that waits since the start itself was told by it, and the
// forms load over it, but read no figure from the files it names: their open meets it (OpenWatch),
// the clerk is told that the program cannot read them until that work is undone, and the program
// ends. The files the loads read are looked at once more after them, in every folder they lie in:
// where work waits over them, no form is left showing what was read, the clerk is told, and the
// program ends. A start is made five times at the most while programs keep saving over the files
// or stopping under the loads: past that, the clerk is told that their work waits, and the program
// ends.
namespace corvane {

class Application;
class Program;

void StartProgram(Program& program, Application& app);

}  // namespace corvane
