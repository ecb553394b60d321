/*
 * Joins the fixed GBK text around the wait's count of whole seconds.
 */
#include "collect/busy_server_line.h"

#include "text/decimal.h"

namespace velmora {

Text BusyServerLine(std::chrono::seconds wait)
{
    return "服务器繁忙，"_gbk + DecimalText(wait.count()) + "秒后重试。。。"_gbk;
}

}
