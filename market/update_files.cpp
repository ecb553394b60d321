/*
 * Builds the update server's replies from the scenario's UpdateFiles. ManifestText puts the GBK
 * manifest together from Line and OtherSection, and ManifestFile serves it as plain text.
 * ProgramFile serves the program bytes or the page set in their place. ProgramSignature signs
 * program_file with the key the scenario names. Every function reads view.Switches().update
 * itself, so none of them depends on another having run first.
 */
#include "market/update_files.h"

#include "market/update_signature.h"
#include "update/release_comment.h"

namespace velmora::market {

namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view OtherProductVersion = "2099-12-31";

Text Line(Text const& key, Text const& value)
{
    // Each line is the key, the two-byte full-width colon and the value, ended by CR LF. The value
    // goes in as it is, so an empty release note gives a line with nothing after the colon.
    return key + "："_gbk + value + Text(LineEnd);
}

Text OtherSection(MarketView const& view, Text const& name)
{
    // The other product is downloaded from the update server under /download/helper, and its
    // section always carries the fixed OtherProductVersion.
    Text const address = "http://" + view.Addresses().UpdateServer + "/download/helper";
    return Line("软件名称"_gbk, name) + Line("最新版本"_gbk, Text(OtherProductVersion))
        + Line("下载地址"_gbk, address) + Line("更新说明"_gbk, "适用于新版卖家后台。"_gbk) + Text(LineEnd);
}

} // namespace

Text ManifestText(MarketView const& view)
{
    UpdateFiles const& update = view.Switches().update;
    // A set manifest_text is returned whole, so other_product_first, release_notes and the
    // manifest's other switches have no effect.
    if (update.manifest_text)
        return *update.manifest_text;
    // The date line and an empty line come first. The program's section follows, after another
    // product's section when other_product_first is set. A second product's section always ends
    // the text, so the default switches give two sections.
    Text manifest = Line("更新日期"_gbk, "2012-01-05") + Text(LineEnd);
    if (update.other_product_first)
        manifest += OtherSection(view, "Velmora助手"_gbk);
    manifest += Line("软件名称"_gbk, "Velmora");
    manifest += Line("最新版本"_gbk, update.newest_version);
    manifest += Line("下载地址"_gbk, view.DownloadAddress());
    for (auto const& note : update.release_notes)
        manifest += Line("更新说明"_gbk, note);
    // This empty line closes the program's section before the trailing section.
    manifest += Text(LineEnd);
    manifest += OtherSection(view, "淘宝助理插件"_gbk);
    return manifest;
}

PageReply ManifestFile(MarketView const& view)
{
    PageReply reply;
    reply.content_type = GbkPlainText;
    reply.body = ManifestText(view);
    return reply;
}

PageReply ProgramFile(MarketView const& view)
{
    PageReply reply;
    reply.content_type = ProgramBytes;
    UpdateFiles const& update = view.Switches().update;
    // served_instead replaces only the body. ProgramSignature still signs program_file, so the
    // signature then belongs to bytes other than the ones served.
    if (update.served_instead) {
        reply.content_type = GbkHtml;
        reply.body = *update.served_instead;
    } else {
        reply.body = update.program_file;
        // The attachment header goes only with the real program bytes, never with the page served
        // instead.
        reply.headers.emplace_back("Content-Disposition", "attachment; filename=velmora");
    }
    // unsized sends either body in chunks with no Content-Length.
    reply.chunked = update.unsized;
    return reply;
}

PageReply ProgramSignature(MarketView const& view)
{
    UpdateFiles const& update = view.Switches().update;
    PageReply reply;
    reply.content_type = ProgramBytes;
    // With no trusted_comment the comment is built from newest_version, so it follows a changed
    // version.
    Text const comment = update.trusted_comment.value_or(ReleaseCommentText(update.newest_version));
    switch (update.signature) {
    case UpdateSignature::Market:
        reply.body = SignatureFile(update.program_file, comment);
        break;
    case UpdateSignature::Missing:
        // A missing signature is answered with the not-found page, not with an empty body.
        return NotFoundPage();
    case UpdateSignature::OtherKey:
        reply.body = SignatureFile(update.program_file, comment, SigningKey::Other);
        break;
    case UpdateSignature::Forged:
        reply.body = SignatureFile(update.program_file, comment, SigningKey::OtherWithMarketId);
        break;
    }
    return reply;
}

} // namespace velmora::market
