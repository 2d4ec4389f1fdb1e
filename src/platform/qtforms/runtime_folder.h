#pragma once
// The per-user runtime folder that Qt expects in XDG_RUNTIME_DIR (a desktop login sets it; a
// program started from a console, a script or a remote shell may find it unset).
namespace corvane {

// Before the QApplication: when XDG_RUNTIME_DIR is unset, points it at the user's own
// /run/user/UID, or else at a private folder (owned by the user, mode 0700) in the temporary
// folder, made when missing. A folder that belongs to someone else or is open to others is
// not used: the variable stays unset and Qt says so.
void PrepareRuntimeFolder();

}  // namespace corvane
