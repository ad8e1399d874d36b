#pragma once
// The reward of each day of the daily attendance.
#include "tables/TableFamily.h"

#define _133_Attendance_DayAttendance_COLUMNS(X) \
    X(_key, int32_t)                             \
    X(_reward, int32_t)                          \
    X(_reward_count, int32_t)

class _133_Attendance_DayAttendance : public TableStore<_133_Attendance_DayAttendance, int32_t> {
public:
    static constexpr const char* kName = "_133_Attendance_DayAttendance";
    struct Values {
        _133_Attendance_DayAttendance_COLUMNS(TABLE_FIELD)
    };
};

class _133_Attendance_DayAttendance_Loader final : public TableLoader<_133_Attendance_DayAttendance> {
public:
    _133_Attendance_DayAttendance_Loader();
};
// Built once, in the table's own file.
extern template class TableLoader<_133_Attendance_DayAttendance>;
