#pragma once
// Only the key for now: the rest of the columns come with the table's content,
// and until then the loader refuses a file rather than misreading it.
#include "tables/TableFamily.h"

#define _133_Attendance_DayAttendance_COLUMNS(X)  \
    X(_key, int32_t)

class _133_Attendance_DayAttendance : public TableStore<_133_Attendance_DayAttendance, int32_t> {
public:
    static constexpr const char* kName = "_133_Attendance_DayAttendance";
    static constexpr bool kColumnsPending = true;
    struct Values {
        _133_Attendance_DayAttendance_COLUMNS(TABLE_FIELD)
    };
};

class _133_Attendance_DayAttendance_Loader final : public TableLoader<_133_Attendance_DayAttendance> {
public:
    _133_Attendance_DayAttendance_Loader();
};
