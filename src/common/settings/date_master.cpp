/*
 * Reads records 1, 2 and 3 of DATEMAST.DAT in that order through one RecordFile opened with the
 * caller's access and share, then closes it.
 */
#include "common/settings/date_master.h"

namespace corvane {

DateMaster ReadDateMaster(const std::string& data_folder, Access access, Share share) {
    RecordFile file(DataFile(data_folder, kDateMasterFile), kDateMasterLength, access, share);
    DateMaster dates;
    dates.processing = file.Get(1);
    dates.period_start = file.Get(2);
    dates.period_end = file.Get(3);
    file.Close();
    return dates;
}

}  // namespace corvane
