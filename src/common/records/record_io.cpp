/*
 * Each routine joins folder and file name by plain concatenation, so the folder text must end with
 * its separator. It opens with the place's access and sharing, does one Get or Put and closes, so
 * nothing stays open between calls.
 */
#include "common/records/record_io.h"

#include "common/trap/error_trap.h"
#include "common/records/step_file.h"

namespace corvane {

std::string ReadRecordBytes(const std::string& folder, const RecordPlace& place, int64_t number) {
    RecordFile file(folder + place.file, place.record_length, place.access, place.share);
    std::string bytes = file.Get(number);
    file.Close();
    return bytes;
}

void WriteRecordBytes(const std::string& folder, const RecordPlace& place, int64_t number,
                      const std::string& bytes) {
    RecordFile file(folder + place.file, place.record_length, place.access, place.share);
    file.Put(number, bytes);
    file.Close();
}

// take runs inside the Get step, so it runs only after a Get that succeeded.
void ReadRecordBytesGuarded(const std::string& folder, const RecordPlace& place, int64_t number,
                            const std::function<void(const std::string&)>& take) {
    StepFile file;
    RunGuarded(ErrorTrap, {
        [&] { file.Open(folder + place.file, place.record_length, place.access, place.share); },
        [&] { take(file->Get(number)); },
        [&] { file.Close(); },
    });
}

// give() is called inside the Put step, so an error while encoding is trapped together with the
// write, and nothing is put.
void WriteRecordBytesGuarded(const std::string& folder, const RecordPlace& place, int64_t number,
                             const std::function<std::string()>& give) {
    StepFile file;
    RunGuarded(ErrorTrap, {
        [&] { file.Open(folder + place.file, place.record_length, place.access, place.share); },
        [&] { file->Put(number, give()); },
        [&] { file.Close(); },
    });
}

}  // namespace corvane
