//  代码地legate : UIonelegate.h"
