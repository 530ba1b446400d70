// The reasons' words in English and Japanese, and how a reason line is
// put together.
#include "driver/reasons.h"

#include <algorithm>
#include <string>

namespace ellfoci {

namespace {

// A cause's words. Two causes have a second text without the detail they
// name where it is missing: the room needed, the system's words.
struct ReasonWords {
  // Together with bare this is the key WordsOf looks a row up by, so a cause may have two rows
  // only if their bare flags differ; of two rows with the same pair, the first in the table wins.
  Cause cause;
  // May name fields in braces, such as {name} or {number}, which Fill replaces. The Japanese text
  // of a row draws on the same set of names but may place them in another order or repeat one, as
  // the row for too many lines does with {number}.
  const char* english;
  // A hex escape takes in every hex digit that follows it, so text that goes on with a digit or a
  // letter from A to F has to start a new literal, as "CAD" does after "\x81\x42" in the row for a
  // missing exchange file.
  const char* japanese;  // Shift_JIS; each stands under its text as it reads
  bool bare = false;     // the text for a reason without its detail
};

// What stands in for {what}. Each text is a noun phrase that has to fit two sentences, the one for
// a stranger under a name of the command's and the one for an exchange file that is not plain; the
// English ones bring their own article.
struct StrangerWords {
  Stranger stranger;
  const char* english;
  const char* japanese;
};

// The words of each reason, in both languages.
const ReasonWords kReasons[] = {
    {Cause::kAnotherRun,
     "Another ellfoci is running in this folder. Wait until it ends, then run the "
     "command again.",
     // このフォルダで別の ellfoci が実行中です。終わるのを待ってから、
     // もう一度実行してください。
     "\x82\xB1\x82\xCC\x83\x74\x83\x48\x83\x8B\x83\x5F\x82\xC5\x95\xCA\x82\xCC ellfo"
     "ci \x82\xAA\x8E\xC0\x8D\x73\x92\x86\x82\xC5\x82\xB7\x81\x42\x8F\x49\x82\xED\x82\xE9"
     "\x82\xCC\x82\xF0\x91\xD2\x82\xC1\x82\xC4\x82\xA9\x82\xE7\x81\x41\x82\xE0\x82\xA4"
     "\x88\xEA\x93\x78\x8E\xC0\x8D\x73\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2"
     "\x81\x42"},
    {Cause::kNoGuard,
     "This folder does not let the command keep a second run out. Run it in a folder "
     "you may read and write, on a local disk.",
     // このフォルダでは、2 つの実行が重なるのを防げません。
     // 読み書きできるローカルディスクのフォルダで実行してください。
     "\x82\xB1\x82\xCC\x83\x74\x83\x48\x83\x8B\x83\x5F\x82\xC5\x82\xCD\x81\x41"
     "2 \x82\xC2\x82\xCC\x8E\xC0\x8D\x73\x82\xAA\x8F\x64\x82\xC8\x82\xE9\x82\xCC\x82\xF0"
     "\x96\x68\x82\xB0\x82\xDC\x82\xB9\x82\xF1\x81\x42\x93\xC7\x82\xDD\x8F\x91\x82\xAB"
     "\x82\xC5\x82\xAB\x82\xE9\x83\x8D\x81\x5B\x83\x4A\x83\x8B\x83\x66\x83\x42\x83\x58"
     "\x83\x4E\x82\xCC\x83\x74\x83\x48\x83\x8B\x83\x5F\x82\xC5\x8E\xC0\x8D\x73\x82\xB5"
     "\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42"},
    {Cause::kStranger,
     "{name} here is {what}, not a file this command made. Move it out of this folder, "
     "then run the command again.",
     // この {name} は{what}で、このコマンドが作ったファイルではありません。
     // 別のフォルダへ移してから、もう一度実行してください。
     "\x82\xB1\x82\xCC {name} \x82\xCD{what}\x82\xC5\x81\x41\x82\xB1\x82\xCC\x83\x52"
     "\x83\x7D\x83\x93\x83\x68\x82\xAA\x8D\xEC\x82\xC1\x82\xBD\x83\x74\x83\x40\x83\x43"
     "\x83\x8B\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42\x95\xCA"
     "\x82\xCC\x83\x74\x83\x48\x83\x8B\x83\x5F\x82\xD6\x88\xDA\x82\xB5\x82\xC4\x82\xA9"
     "\x82\xE7\x81\x41\x82\xE0\x82\xA4\x88\xEA\x93\x78\x8E\xC0\x8D\x73\x82\xB5\x82\xC4"
     "\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42"},
    {Cause::kNoExchangeFile,
     "There is no JWC_TEMP.TXT in {folder}. The command reads the JWC_TEMP.TXT of the "
     "folder it runs in: let the CAD program start it, or run it in the folder of "
     "JWC_TEMP.TXT.",
     // {folder} に JWC_TEMP.TXT がありません。
     // コマンドは、実行するフォルダの JWC_TEMP.TXT を読みます。
     // CAD 本体から起動するか、JWC_TEMP.TXT のあるフォルダで実行してください。
     "{folder} \x82\xC9 JWC_TEMP.TXT \x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1"
     "\x81\x42\x83\x52\x83\x7D\x83\x93\x83\x68\x82\xCD\x81\x41\x8E\xC0\x8D\x73\x82\xB7"
     "\x82\xE9\x83\x74\x83\x48\x83\x8B\x83\x5F\x82\xCC JWC_TEMP.TXT \x82\xF0\x93\xC7"
     "\x82\xDD\x82\xDC\x82\xB7\x81\x42"
     "CAD \x96\x7B\x91\xCC\x82\xA9\x82\xE7\x8B\x4E\x93\xAE\x82\xB7\x82\xE9\x82\xA9\x81\x41"
     "JWC_TEMP.TXT \x82\xCC\x82\xA0\x82\xE9\x83\x74\x83\x48\x83\x8B\x83\x5F\x82\xC5\x8E\xC0"
     "\x8D\x73\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42"},
    {Cause::kExchangeNotPlain,
     "JWC_TEMP.TXT here is {what}, not an ordinary file. Move it out of this folder, "
     "then run the command again.",
     // この JWC_TEMP.TXT は{what}で、通常のファイルではありません。
     // 別のフォルダへ移してから、もう一度実行してください。
     "\x82\xB1\x82\xCC JWC_TEMP.TXT \x82\xCD{what}\x82\xC5\x81\x41\x92\xCA\x8F\xED\x82\xCC"
     "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9"
     "\x82\xF1\x81\x42\x95\xCA\x82\xCC\x83\x74\x83\x48\x83\x8B\x83\x5F\x82\xD6\x88\xDA"
     "\x82\xB5\x82\xC4\x82\xA9\x82\xE7\x81\x41\x82\xE0\x82\xA4\x88\xEA\x93\x78\x8E\xC0"
     "\x8D\x73\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42"},
    {Cause::kExchangeReadOnly,
     "JWC_TEMP.TXT is read-only, or you may not write it. Clear its read-only "
     "attribute, or get leave to write it, then run the command again.",
     // JWC_TEMP.TXT が読み取り専用か、書き込む権限がありません。
     // 「読み取り専用」を外すか、権限を確かめてから、もう一度実行してください。
     "JWC_TEMP.TXT \x82\xAA\x93\xC7\x82\xDD\x8E\xE6\x82\xE8\x90\xEA\x97\x70\x82\xA9\x81\x41"
     "\x8F\x91\x82\xAB\x8D\x9E\x82\xDE\x8C\xA0\x8C\xC0\x82\xAA\x82\xA0\x82\xE8\x82\xDC"
     "\x82\xB9\x82\xF1\x81\x42\x81\x75\x93\xC7\x82\xDD\x8E\xE6\x82\xE8\x90\xEA\x97\x70"
     "\x81\x76\x82\xF0\x8A\x4F\x82\xB7\x82\xA9\x81\x41\x8C\xA0\x8C\xC0\x82\xF0\x8A\x6D"
     "\x82\xA9\x82\xDF\x82\xC4\x82\xA9\x82\xE7\x81\x41\x82\xE0\x82\xA4\x88\xEA\x93\x78"
     "\x8E\xC0\x8D\x73\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42"},
    {Cause::kExchangeHeld,
     "Another program holds JWC_TEMP.TXT open. Close it, then run the command again.",
     // 別のプログラムが JWC_TEMP.TXT を開いています。
     // そのプログラムを閉じてから、もう一度実行してください。
     "\x95\xCA\x82\xCC\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80\x82\xAA JWC_TEMP.TXT "
     "\x82\xF0\x8A\x4A\x82\xA2\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42\x82\xBB\x82\xCC"
     "\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80\x82\xF0\x95\xC2\x82\xB6\x82\xC4\x82\xA9"
     "\x82\xE7\x81\x41\x82\xE0\x82\xA4\x88\xEA\x93\x78\x8E\xC0\x8D\x73\x82\xB5\x82\xC4"
     "\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42"},
    {Cause::kDiskFull,
     "The disk is full: the command needs {number} more. Make that much room, then run "
     "the command again.",
     // ディスクの空き容量が足りません（あと {number} 必要です）。
     // 空き容量を作ってから、もう一度実行してください。
     "\x83\x66\x83\x42\x83\x58\x83\x4E\x82\xCC\x8B\xF3\x82\xAB\x97\x65\x97\xCA\x82\xAA"
     "\x91\xAB\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x69\x82\xA0\x82\xC6 {number} \x95\x4B"
     "\x97\x76\x82\xC5\x82\xB7\x81\x6A\x81\x42\x8B\xF3\x82\xAB\x97\x65\x97\xCA\x82\xF0"
     "\x8D\xEC\x82\xC1\x82\xC4\x82\xA9\x82\xE7\x81\x41\x82\xE0\x82\xA4\x88\xEA\x93\x78"
     "\x8E\xC0\x8D\x73\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42"},
    {Cause::kDiskFull, "The disk is full. Make some room, then run the command again.",
     // ディスクの空き容量が足りません。空き容量を作ってから、
     // もう一度実行してください。
     "\x83\x66\x83\x42\x83\x58\x83\x4E\x82\xCC\x8B\xF3\x82\xAB\x97\x65\x97\xCA\x82\xAA"
     "\x91\xAB\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42\x8B\xF3\x82\xAB\x97\x65\x97\xCA"
     "\x82\xF0\x8D\xEC\x82\xC1\x82\xC4\x82\xA9\x82\xE7\x81\x41\x82\xE0\x82\xA4\x88\xEA"
     "\x93\x78\x8E\xC0\x8D\x73\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42",
     true},
    {Cause::kTooManyLines,
     "JWC_TEMP.TXT has more than {number} lines, the most the command reads. Hand it "
     "fewer elements at a time.",
     // JWC_TEMP.TXT が {number} 行を超えています（上限は {number} 行です）。
     // 一度に渡す要素を減らして、部分ごとに実行してください。
     "JWC_TEMP.TXT \x82\xAA {number} \x8D\x73\x82\xF0\x92\xB4\x82\xA6\x82\xC4\x82\xA2"
     "\x82\xDC\x82\xB7\x81\x69\x8F\xE3\x8C\xC0\x82\xCD {number} \x8D\x73\x82\xC5\x82\xB7"
     "\x81\x6A\x81\x42\x88\xEA\x93\x78\x82\xC9\x93\x6E\x82\xB7\x97\x76\x91\x66\x82\xF0"
     "\x8C\xB8\x82\xE7\x82\xB5\x82\xC4\x81\x41\x95\x94\x95\xAA\x82\xB2\x82\xC6\x82\xC9"
     "\x8E\xC0\x8D\x73\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42"},
    {Cause::kSystem,
     "The system says: {system}. Check the drive and the folder, then run the command "
     "again.",
     // システムからのエラー：{system}。ドライブとフォルダを確かめてから、
     // もう一度実行してください。
     "\x83\x56\x83\x58\x83\x65\x83\x80\x82\xA9\x82\xE7\x82\xCC\x83\x47\x83\x89\x81\x5B"
     "\x81\x46{system}\x81\x42\x83\x68\x83\x89\x83\x43\x83\x75\x82\xC6\x83\x74\x83\x48"
     "\x83\x8B\x83\x5F\x82\xF0\x8A\x6D\x82\xA9\x82\xDF\x82\xC4\x82\xA9\x82\xE7\x81\x41"
     "\x82\xE0\x82\xA4\x88\xEA\x93\x78\x8E\xC0\x8D\x73\x82\xB5\x82\xC4\x82\xAD\x82\xBE"
     "\x82\xB3\x82\xA2\x81\x42"},
    {Cause::kSystem, "Check the drive and the folder, then run the command again.",
     // ドライブとフォルダを確かめてから、もう一度実行してください。
     "\x83\x68\x83\x89\x83\x43\x83\x75\x82\xC6\x83\x74\x83\x48\x83\x8B\x83\x5F\x82\xF0"
     "\x8A\x6D\x82\xA9\x82\xDF\x82\xC4\x82\xA9\x82\xE7\x81\x41\x82\xE0\x82\xA4\x88\xEA"
     "\x93\x78\x8E\xC0\x8D\x73\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42",
     true},
    {Cause::kRecoveryUnreadable,
     "An earlier run's copy into JWC_TEMP.TXT was stopped, and {name} cannot be read "
     "now to put the drawing back. Nothing was changed: check the drive, then run the "
     "command again.",
     // 前の実行の上書きコピーが途中で止まっていますが、図面を戻すための {name} を読めません。
     // 何も変更していません。ドライブを確かめてから、もう一度実行してください。
     "\x91\x4F\x82\xCC\x8E\xC0\x8D\x73\x82\xCC\x8F\xE3\x8F\x91\x82\xAB\x83\x52\x83\x73"
     "\x81\x5B\x82\xAA\x93\x72\x92\x86\x82\xC5\x8E\x7E\x82\xDC\x82\xC1\x82\xC4\x82\xA2"
     "\x82\xDC\x82\xB7\x82\xAA\x81\x41\x90\x7D\x96\xCA\x82\xF0\x96\xDF\x82\xB7\x82\xBD"
     "\x82\xDF\x82\xCC {name} \x82\xF0\x93\xC7\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81\x42"
     "\x89\xBD\x82\xE0\x95\xCF\x8D\x58\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1"
     "\x81\x42\x83\x68\x83\x89\x83\x43\x83\x75\x82\xF0\x8A\x6D\x82\xA9\x82\xDF\x82\xC4"
     "\x82\xA9\x82\xE7\x81\x41\x82\xE0\x82\xA4\x88\xEA\x93\x78\x8E\xC0\x8D\x73\x82\xB5"
     "\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42"},
    {Cause::kRecoveryNotWritten,
     "An earlier run's copy into JWC_TEMP.TXT was stopped, and the drawing could not "
     "be written back into it. The drawing is kept in JWC_TEMP.JNL, and the next run "
     "tries again: close any program that holds JWC_TEMP.TXT, then run the command "
     "again.",
     // 前の実行の上書きコピーが途中で止まっていますが、JWC_TEMP.TXT に図面を書き戻せませんでした。
     // 図面は JWC_TEMP.JNL に残っていて、次の実行でもう一度書き戻します。
     // JWC_TEMP.TXT を開いているプログラムを閉じてから、
     // もう一度実行してください。
     "\x91\x4F\x82\xCC\x8E\xC0\x8D\x73\x82\xCC\x8F\xE3\x8F\x91\x82\xAB\x83\x52\x83\x73"
     "\x81\x5B\x82\xAA\x93\x72\x92\x86\x82\xC5\x8E\x7E\x82\xDC\x82\xC1\x82\xC4\x82\xA2"
     "\x82\xDC\x82\xB7\x82\xAA\x81\x41JWC_TEMP.TXT \x82\xC9\x90\x7D\x96\xCA\x82\xF0\x8F\x91"
     "\x82\xAB\x96\xDF\x82\xB9\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42"
     "\x90\x7D\x96\xCA\x82\xCD JWC_TEMP.JNL \x82\xC9\x8E\x63\x82\xC1\x82\xC4\x82\xA2"
     "\x82\xC4\x81\x41\x8E\x9F\x82\xCC\x8E\xC0\x8D\x73\x82\xC5\x82\xE0\x82\xA4\x88\xEA"
     "\x93\x78\x8F\x91\x82\xAB\x96\xDF\x82\xB5\x82\xDC\x82\xB7\x81\x42JWC_TEMP.TXT \x82\xF0"
     "\x8A\x4A\x82\xA2\x82\xC4\x82\xA2\x82\xE9\x83\x76\x83\x8D\x83\x4F\x83\x89\x83\x80"
     "\x82\xF0\x95\xC2\x82\xB6\x82\xC4\x82\xA9\x82\xE7\x81\x41\x82\xE0\x82\xA4\x88\xEA"
     "\x93\x78\x8E\xC0\x8D\x73\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42"},
    {Cause::kJournalStays,
     "The journal JWC_TEMP.JNL could not be deleted. The next run deletes it, or puts "
     "the drawing back from it: run the command again.",
     // ジャーナル JWC_TEMP.JNL を削除できませんでした。
     // 次の実行で、削除するか、そこから図面を戻します。もう一度実行してください。
     "\x83\x57\x83\x83\x81\x5B\x83\x69\x83\x8B JWC_TEMP.JNL \x82\xF0\x8D\xED\x8F\x9C"
     "\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42\x8E\x9F"
     "\x82\xCC\x8E\xC0\x8D\x73\x82\xC5\x81\x41\x8D\xED\x8F\x9C\x82\xB7\x82\xE9\x82\xA9"
     "\x81\x41\x82\xBB\x82\xB1\x82\xA9\x82\xE7\x90\x7D\x96\xCA\x82\xF0\x96\xDF\x82\xB5"
     "\x82\xDC\x82\xB7\x81\x42\x82\xE0\x82\xA4\x88\xEA\x93\x78\x8E\xC0\x8D\x73\x82\xB5"
     "\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42"},
};

// What stands under a name, as the reasons say it.
const StrangerWords kStrangers[] = {
    {Stranger::kLink, "a link",
     // リンク
     "\x83\x8A\x83\x93\x83\x4E"},
    {Stranger::kFolder, "a folder",
     // フォルダ
     "\x83\x74\x83\x48\x83\x8B\x83\x5F"},
    {Stranger::kDevice, "a pipe or a device",
     // パイプかデバイス
     "\x83\x70\x83\x43\x83\x76\x82\xA9\x83\x66\x83\x6F\x83\x43\x83\x58"},
    {Stranger::kOthersFile, "another user's file",
     // 別のユーザーのファイル
     "\x95\xCA\x82\xCC\x83\x86\x81\x5B\x83\x55\x81\x5B\x82\xCC\x83\x74\x83\x40\x83\x43"
     "\x83\x8B"},
    {Stranger::kSecondName, "a second name of another file (a hard link)",
     // 別のファイルのハードリンク
     "\x95\xCA\x82\xCC\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xCC\x83\x6E\x81\x5B\x83\x68"
     "\x83\x8A\x83\x93\x83\x4E"},
    {Stranger::kNotPlain, "something that is not a plain file",
     // 通常のファイルではないもの
     "\x92\xCA\x8F\xED\x82\xCC\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xC5\x82\xCD\x82\xC8"
     "\x82\xA2\x82\xE0\x82\xCC"},
};

// The fields a text names in braces, put in as they are.
struct Fields {
  // Ready text for each field, number included: by the time it is here, a count of bytes already
  // has its unit. A field left empty makes its braces vanish from the sentence, with nothing in
  // their place.
  std::string name, what, folder, number, system;
};

// The text with each "{field}" replaced by its value. A value is never
// scanned again, so braces in the system's words or a folder's name stay
// as they are.
std::string Fill(const char* text, const Fields& fields) {
  // Pairs each name in braces with a pointer into fields, so no value is copied before it is used.
  // A field added to Fields needs a row here as well, or its braces show up in the message as they
  // are written.
  const struct {
    const char* key;
    const std::string* value;
  } keys[] = {{"{name}", &fields.name},
              {"{what}", &fields.what},
              {"{folder}", &fields.folder},
              {"{number}", &fields.number},
              {"{system}", &fields.system}};
  std::string out;
  // Goes through the text once. At each position either a whole key matches and p jumps over it,
  // or one byte is copied. With number "1.5 KB", "needs {number} more" becomes "needs 1.5 KB
  // more": six bytes copied singly, one jump of eight, then the rest singly.
  for (const char* p = text; *p != '\0';) {
    bool replaced = false;
    for (const auto& k : keys) {
      size_t n = std::char_traits<char>::length(k.key);
      // The length is cut to what is left of the text, so that near its end nothing past the
      // terminating zero is read; the shorter piece then simply differs from the key.
      if (std::string(p, std::min(n, std::char_traits<char>::length(p))) == k.key) {
        out += *k.value;
        p += n;
        replaced = true;
        break;
      }
    }
    // Works on bytes, not characters, so a Shift_JIS character passes in two steps. Its second
    // byte can equal an opening brace, as in "\x96\x7B" in the text for a missing exchange file;
    // since only a whole key counts as a match, that byte is copied like the others.
    if (!replaced) out += *p++;
  }
  return out;
}

// Looks for the row that has both the cause and the bare flag. A pair without a row gets the first
// row, the text about another run, so the order of the table matters to that extent. The reference
// is into the constant table and stays valid for the whole run.
const ReasonWords& WordsOf(Cause cause, bool bare) {
  for (const ReasonWords& w : kReasons) {
    if (w.cause == cause && w.bare == bare) return w;
  }
  return kReasons[0];
}

// The phrase for {what} in the language asked for, or an empty one for a value without a row.
// ReasonText asks for it whatever the cause is; where the text has no {what}, the phrase goes
// unused.
const char* StrangerText(Stranger stranger, bool japanese) {
  for (const StrangerWords& s : kStrangers) {
    if (s.stranger == stranger) return japanese ? s.japanese : s.english;
  }
  return "";
}

// The system's words without the line end and the full stop that some
// systems end them with, so that they stand inside a sentence.
std::string Trimmed(const std::string& text) {
  // For "Access is denied.\r\n" the loop drops the line feed, the carriage return and the full
  // stop, in that order, and leaves "Access is denied". Text made up of nothing but such
  // characters becomes empty, which makes ReasonText choose the bare wording.
  size_t end = text.size();
  // Comparing single bytes does not split a Shift_JIS character: none of these four values can be
  // the second byte of one. The Japanese full stop is looked for only after this loop, because a
  // line end may stand behind it.
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r' || text[end - 1] == ' ' ||
                     text[end - 1] == '.')) {
    end--;
  }
  // A Japanese system's full stop, in Shift_JIS.
  if (end >= 2 && text.compare(end - 2, 2, "\x81\x42") == 0) end -= 2;
  return text.substr(0, end);
}

}  // namespace

// A size as a person reads it, rounded up to a tenth of its unit so that the room named is never
// less than the room needed. 1536 gives "1.5 KB", and 1025 gives "1.1 KB", not "1 KB".
std::string RoomText(unsigned long long bytes, Language language) {
  // Below one KB the count is given exactly, and only here does the language matter; the larger
  // units are written the same in both. The blank before the unit is part of the unit's text.
  if (bytes < 1024) {
    const char* const unit[] = {
        " bytes",
        // バイト
        " \x83\x6F\x83\x43\x83\x67",
    };
    return std::to_string(bytes) + unit[language == Language::kJapanese ? 1 : 0];
  }
  const char* const units[] = {"KB", "MB", "GB", "TB"};
  // Tenths of the unit, rounded up.
  unsigned long long scale = 1024;
  // Index into units, kept in step with scale: 0 goes with 1024, and each step up multiplies scale
  // by 1024.
  int unit = 0;
  // Stops at TB, the last entry of units, so larger sizes just get a larger number of TB. The unit
  // is settled before the rounding, so one byte less than 1 MB stays in KB and comes out as "1024
  // KB".
  while (unit < 3 && bytes >= scale * 1024) {
    scale *= 1024;
    unit++;
  }
  // Whole units and the rest apart, so that no product overflows.
  unsigned long long rest = bytes % scale;
  // Adding scale - 1 before the division rounds the tenths up. For 1536 the quotient is 1 and the
  // rest 512, so this is 10 + (5120 + 1023) / 1024 = 10 + 5 = 15. Multiplying bytes itself by ten
  // could pass the range of the type; the quotient and the rest are both small enough.
  unsigned long long tenths = bytes / scale * 10 + (rest * 10 + scale - 1) / scale;
  std::string text = std::to_string(tenths / 10);
  // Whole units are written without a decimal: 2048 gives "2 KB", not "2.0 KB".
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + " " + units[unit];
}

// The reason the error alone supports, with no look at the file. StrangerReason and ExchangeReason
// both start from it and replace the cause when the file's state explains the failure better.
Reason SystemReason(const FileError& error, unsigned long long room) {
  Reason reason;
  reason.error = error;
  if (error.no_room) {
    reason.cause = Cause::kDiskFull;
    // A room of 0 stands for an amount that is not known: ReasonText then uses the text that names
    // no number.
    reason.number = room;
  }
  return reason;
}

// Looks at what stands under name now, after the failure, and blames it if it is not a file the
// command could have made; otherwise the error's own reason stands. The Reason keeps the pointer
// name, not a copy, so the characters must outlive it.
Reason StrangerReason(FileSystem& fs, const char* name, const FileError& error) {
  // A link is to be seen as the link it is. Followed, it would show the kind of its target and
  // could pass for a plain file.
  const FileStat st = fs.Stat(name, Links::kAsThemselves);
  Reason reason = SystemReason(error);
  reason.name = name;
  bool stranger = true;
  // The first match decides, so the order matters. Something that leads outside the folder counts
  // as a link whatever its kind, and a file that has several names and also another owner is
  // reported for its second name.
  if (st.kind == Kind::kLink || st.outside_folder) {
    reason.stranger = Stranger::kLink;
  } else if (st.kind == Kind::kFolder) {
    reason.stranger = Stranger::kFolder;
  } else if (st.kind == Kind::kOther) {
    reason.stranger = Stranger::kDevice;
  } else if (st.kind == Kind::kPlainFile && st.names > 1) {
    reason.stranger = Stranger::kSecondName;
  } else if (st.kind == Kind::kPlainFile && !st.users_own) {
    reason.stranger = Stranger::kOthersFile;
  } else if (error.exists) {
    // The system says something stands there that it does not show as a
    // file of the command's (under Wine, a link of the host's).
    reason.stranger = Stranger::kNotPlain;
  } else {
    // Reached, for one, when nothing stands there, or when it is the user's own plain file with a
    // single name, and the error does not say that something exists. The cause from SystemReason
    // is then kept.
    stranger = false;
  }
  // Takes precedence over a full disk too: the cause is replaced, and a number set earlier stays
  // in the Reason without being shown, as the stranger's text has no {number}.
  if (stranger) reason.cause = Cause::kStranger;
  return reason;
}

// The same second look for the exchange file, but through links: here it is the target that
// counts, so a link to a plain file is not held against it, while one that leads nowhere is meant
// to show as whatever Stat makes of its target.
Reason ExchangeReason(FileSystem& fs, const char* exchange, const FileError& error) {
  const FileStat st = fs.Stat(exchange, Links::kFollow);
  Reason reason = SystemReason(error);
  switch (st.kind) {
    case Kind::kNone:
      reason.cause = Cause::kNoExchangeFile;
      // The folder is fetched only in this case, the one whose text names it. If it comes back
      // empty, ReasonText writes "this folder" instead.
      reason.folder = fs.CurrentFolder();
      break;
    case Kind::kFolder:
      reason.cause = Cause::kExchangeNotPlain;
      reason.stranger = Stranger::kFolder;
      break;
    case Kind::kOther:
      reason.cause = Cause::kExchangeNotPlain;
      reason.stranger = Stranger::kDevice;
      break;
    // These kinds do not explain the failure by themselves, so the reason stays as the error gave
    // it. They are listed instead of left to a default, which lets a compiler warn here when Kind
    // gains a value.
    case Kind::kPlainFile:
    case Kind::kLink:
    case Kind::kUnknown:
      break;
  }
  return reason;
}

std::string ReasonText(const Reason& reason, Language language) {
  const bool japanese = language == Language::kJapanese;
  Fields fields;
  fields.system = Trimmed(reason.error.text);
  // A string must not be built from a null pointer, and a reason that concerns no particular file
  // has no name.
  fields.name = reason.name != nullptr ? reason.name : "";
  fields.what = StrangerText(reason.stranger, japanese);
  fields.folder = reason.folder;
  const char* const this_folder[] = {
      "this folder",
      // このフォルダ
      "\x82\xB1\x82\xCC\x83\x74\x83\x48\x83\x8B\x83\x5F",
  };
  if (fields.folder.empty()) fields.folder = this_folder[japanese ? 1 : 0];
  // The same number means bytes for a full disk and a plain count otherwise: 2048 becomes "2 KB"
  // for the one and "2048" for too many lines.
  fields.number = reason.cause == Cause::kDiskFull ? RoomText(reason.number, language)
                                                   : std::to_string(reason.number);
  // Without the room it needs, or the system's words, a reason has its bare
  // text.
  const bool bare = reason.cause == Cause::kDiskFull ? reason.number == 0
                    : reason.cause == Cause::kSystem ? fields.system.empty()
                                                     : false;
  // bare can be true only for the two causes that have a second row, so asking for it does not
  // lead to the fallback in WordsOf. A full disk with number 0 gets "The disk is full. Make some
  // room, then run the command again."
  const ReasonWords& words = WordsOf(reason.cause, bare);
  return Fill(japanese ? words.japanese : words.english, fields);
}

}  // namespace ellfoci
