#pragma once
// The refusal every screen shows for input it cannot take: the message in the refusal style,
// every file closed, and (for a field) the focus back on the field, which is emptied.
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"

namespace corvane {

void RefuseWith(const std::string& prompt, const std::string& title);
void RefuseField(TextBox& field, const std::string& prompt, const std::string& title);

// A screen's read of files of the data folder (`names`) whose figures it shows or a save relies on:
// the work of a program stopped in the middle of writing them is undone before `read` runs, the
// clerk told (LookBeforeReading); and again after it, where a program stopped in its save while
// they were read (its holds waited out by the read's open, which then met its files half
// written): `read` is then run again (LookedRead). Where that work cannot be undone now, the
// clerk is told that it waits, in place of anything read (refused at `field` where one is given):
// false, and what `read` read is not to be shown or used. Where the data folder the program was
// started in is not at its path, the clerk is told so and the field keeps what was typed. A
// refusal the clerk was shown already in the same press (a refusal of one field's check gives the
// focus back to a field whose own check reads again, and meets the same folder gone or work
// waiting) is not shown again: one box a press, the focus moved all the same.
//
// The files `read` keeps open together are taken whole (TakeTogether, platform/files/
// taken_together.h): where another program holds one of them while `read` keeps another, `read`
// lets go and is run again. So `read` reads into temporaries (a copy of the program's records), and
// the screen takes and shows them only once this returns true: a read made again leaves nothing
// of the first behind.
bool ReadLooked(const std::string& folder, const std::vector<std::string>& names, const std::function<void()>& read,
                TextBox* field = nullptr);
// The same for the read a screen makes just after a save went through (the ticket screen's next
// number): where the data folder is found not at its path then, the clerk is told that the save
// stands (`saved`: "Ticket 5001 was saved"), that nothing was read after it, and what to do
// (`again`: the press once the folder is back), not as though the save had failed.
bool ReadLookedAfterSave(const std::string& folder, const std::vector<std::string>& names,
                         const std::function<void()>& read, TextBox& field, const std::string& saved,
                         const std::string& again);

}  // namespace corvane
