/*
 * Provides the out-of-line definitions of the day-attendance table from its column list.
 */
#include "tables/_133_Attendance_DayAttendance.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_133_Attendance_DayAttendance, 10, _133_Attendance_DayAttendance_COLUMNS)
