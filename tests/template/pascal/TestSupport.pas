{ Checks and the event log shared by the typed list test programs. }
Unit TestSupport;
Interface

Uses SysUtils;

Var
  { Events in the order they happened, each followed by a blank. }
  Log: String = '';
  { Number of calls of the logging compare functions. }
  CompareCalls: Integer = 0;

{ The number as text, of the program's string type in every mode (IntToStr returns AnsiString). }
Function Num( Value: Int64 ): String;
Procedure Check( Condition: Boolean; Const What: String );
Procedure CheckInt( Expected, Actual: Int64; Const What: String );
Procedure CheckText( Const Expected, Actual, What: String );
Procedure LogEvent( Const Event: String );
{ Prints the closing line and ends the program with exit code 1 when a check failed. }
Procedure Finish( Const ProgramName: String );

Implementation

Var
  Checks: Integer = 0;
  Failures: Integer = 0;

Function Num( Value: Int64 ): String;
  Begin
    Str( Value, Result );
  End;

Procedure Check( Condition: Boolean; Const What: String );
  Begin
    Inc( Checks );
    If Not Condition Then Begin
      Inc( Failures );
      WriteLn( 'FAILED: ', What );
    End;
  End;

Procedure CheckInt( Expected, Actual: Int64; Const What: String );
  Begin
    Check( Expected = Actual, What + ': expected ' + Num( Expected ) + ', got ' + Num( Actual ) );
  End;

Procedure CheckText( Const Expected, Actual, What: String );
  Begin
    Check( Expected = Actual, What + ': expected "' + Expected + '", got "' + Actual + '"' );
  End;

Procedure LogEvent( Const Event: String );
  Begin
    Log := Log + Event + ' ';
  End;

Procedure Finish( Const ProgramName: String );
  Begin
    If Failures > 0 Then Begin
      WriteLn( ProgramName, ': ', Failures, ' of ', Checks, ' checks failed' );
      Halt( 1 );
    End;
    WriteLn( ProgramName, ': all ', Checks, ' checks passed' );
  End;

End.
