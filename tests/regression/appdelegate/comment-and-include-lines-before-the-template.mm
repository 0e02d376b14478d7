//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
//
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#include "x.h"
#import "AppDelegate.h"
#include "x.h"

@implementation AppDelegate

- (BOOL)application:(UIApplication *)application didFinishLaunchingWithOptions:(NSDictionary *)launchOptions {
    return YES;
}

@end
