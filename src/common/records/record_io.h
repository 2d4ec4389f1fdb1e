#pragma once
// One record read or written in one open: open the file in the data folder, get or put the
// record, close it. The plain forms leave errors to the caller's trap; the guarded forms run the
// three statements as steps under the shared error trap, so that after a "Continue" answer the
// procedure goes on with its next statement and the target keeps its old value.
#include <cstdint>
#include <functional>
#include <string>

#include "common/records/record_chain.h"
#include "common/records/structure_record.h"
#include "platform/files/record_file.h"

namespace corvane {

struct RecordPlace {
    const char* file;  // name in the data folder
    int record_length;
    Access access;
    Share share;
};

std::string ReadRecordBytes(const std::string& folder, const RecordPlace& place, int64_t number);
void WriteRecordBytes(const std::string& folder, const RecordPlace& place, int64_t number,
                      const std::string& bytes);
void ReadRecordBytesGuarded(const std::string& folder, const RecordPlace& place, int64_t number,
                            const std::function<void(const std::string&)>& take);
void WriteRecordBytesGuarded(const std::string& folder, const RecordPlace& place, int64_t number,
                             const std::function<std::string()>& give);

template <class R>
void ReadRecord(const std::string& folder, const RecordPlace& place, int64_t number, R& target) {
    target = DecodeRecord<R>(ReadRecordBytes(folder, place, number));
}

template <class R>
void WriteRecord(const std::string& folder, const RecordPlace& place, int64_t number, const R& source) {
    WriteRecordBytes(folder, place, number, EncodeRecord(source));
}

template <class R>
void ReadRecordGuarded(const std::string& folder, const RecordPlace& place, int64_t number, R& target) {
    ReadRecordBytesGuarded(folder, place, number,
                           [&](const std::string& bytes) { target = DecodeRecord<R>(bytes); });
}

template <class R>
void WriteRecordGuarded(const std::string& folder, const RecordPlace& place, int64_t number,
                        const R& source) {
    WriteRecordBytesGuarded(folder, place, number, [&] { return EncodeRecord(source); });
}

// A record of an open file, and back: the whole record, so that fields this system does not
// interpret are written back as they were read.
template <class R>
R GetRecord(const RecordFile& file, int64_t number) {
    return DecodeRecord<R>(file.Get(number));
}

template <class R>
void PutRecord(RecordFile& file, int64_t number, const R& record) {
    file.Put(number, EncodeRecord(record));
}

// Walks a chain of R records in an open file from head (see WalkChain for the stops). Each
// record is read whole; its link is ChainLink(record), taken before visit(number, record) runs,
// so a visitor that changes and writes back the record does not change the walk. visit returns
// true to stop at that record.
template <class R, class Visit>
ChainWalk WalkRecords(const RecordFile& file, int32_t head, int limit, Visit&& visit) {
    return WalkChain(head, file.RecordCount(), limit, [&](int32_t number, int32_t& next) {
        R record = GetRecord<R>(file, number);
        next = ChainLink(record);
        return visit(number, record);
    });
}

}  // namespace corvane
