#pragma once
// Files a read keeps open together (an index and its master, the lots and their chains, the ticket
// index and the tickets), taken whole or let go, so that two programs never wait on each other.
//
// An open that meets another program's hold waits for it (record_file.h). A read that waits so
// while it keeps another file open can meet a program that keeps that file from it and waits for
// the one the read waits for (the ticket report holds TICKET.DAT for its run and then opens
// TICKLIST.DAT; a list of open tickets keeps TICKLIST.DAT open and then opens TICKET.DAT): each
// waits for the other until one of the waits is over, and that program ends with error 70. Read
// under TakeTogether, such a read lets go of what it keeps instead, and takes it all again after
// a pause, as a unit's holds do (HoldAll, common/records/unit_of_work.h): the other program goes
// on meanwhile.
#include <chrono>
#include <functional>

#include "platform/files/record_file.h"

namespace corvane {

// Runs `work`, which opens record files and may keep some of them open while it opens others.
// An open inside it that meets another program's hold while `work` keeps a file it opened does
// not wait: `work` is left (by an exception of its own, which no error trap takes, so every file
// it opened is closed as it unwinds; one left open is closed then), and after a pause it is run
// again whole. An open made while `work` keeps none of its files waits as any open does, for
// what is left of `wait`. Once `wait` is over, an open that meets a hold is refused with error 70
// there, as a file another program keeps for longer is. Opens that are refused at once by their
// own asking (kRefuseAtOnce) are left as they are.
//
// So `work` reads into temporaries and may run more than once. A TakeTogether inside another is
// part of it: only the outermost lets go and runs again.
void TakeTogether(const std::function<void()>& work, std::chrono::milliseconds wait = kHeldFileWait);

// The pause before a try made again: long enough that a program waiting for a file this one let go
// (its tries come at most 10 ms apart, share_locks.cpp) takes it meanwhile, and drawn at random
// (10 to 30 ms) so that two programs that let go of each other's files do not try again in step.
// A read that another program's commit overlapped pauses so too before it is made again
// (journal_recovery.h, LookedRead).
std::chrono::milliseconds PauseBetweenTries();

// For RecordFile (record_file.cpp): how long an open may wait for another program's hold, and
// whether its refusal lets go of the files the running TakeTogether keeps and takes them again.
struct TogetherOpen {
    std::chrono::milliseconds wait;
    bool let_go = false;
};
TogetherOpen PlanTogetherOpen(std::chrono::milliseconds wait);
// Leaves the running TakeTogether's work, to be taken again whole.
[[noreturn]] void LetGoAndTakeAgain();
// An open made, and closed, while a TakeTogether runs.
void OpenedTogether(RecordFile* file);
void ClosedTogether(RecordFile* file);
// A child made by fork() runs no TakeTogether of its parent's.
void ForgetTakenTogether();

}  // namespace corvane
