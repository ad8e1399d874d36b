/*
 * Provides the out-of-line definitions of the time-attendance table from its column list.
 */
#include "tables/_133_Attendance_TimeAttendance.h"

#include "tables/TableCodec.h"

TABLE_DEFINE(_133_Attendance_TimeAttendance, 10, _133_Attendance_TimeAttendance_COLUMNS)
