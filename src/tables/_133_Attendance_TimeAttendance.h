#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _133_Attendance_TimeAttendance_COLUMNS(X)  \
    X(_key, int32_t)

class _133_Attendance_TimeAttendance : public TableStore<_133_Attendance_TimeAttendance, int32_t> {
public:
    static constexpr const char* kName = "_133_Attendance_TimeAttendance";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _133_Attendance_TimeAttendance_COLUMNS(TABLE_FIELD)
    };
};

class _133_Attendance_TimeAttendance_Loader final : public TableLoader<_133_Attendance_TimeAttendance> {
public:
    _133_Attendance_TimeAttendance_Loader();
};
