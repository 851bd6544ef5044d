{ What the side-by-side container tests share: a random sequence that is the same on every run
  and compiler, and a failure that names the step and what differed. }
Unit ContainerCheck;
Interface

Uses SysUtils;

{ Starts the sequence of NextRandom again at Start. }
Procedure RestartRandom( Start: Cardinal );
{ The next number of the sequence, in 0 .. Range - 1. }
Function NextRandom( Range: Integer ): Integer;
{ Writes which container failed at which step and why, and halts with exit code 1. }
Procedure Fail( Const Container: AnsiString; Step: Integer; Const What: AnsiString );
{ Fails unless Actual equals Expected. }
Procedure CheckInt( Const Container: AnsiString; Step: Integer; Const What: AnsiString;
                    Actual, Expected: Int64 );
{ The class and message of an exception, or '' for none, as the tests compare them. }
Function Describe( E: Exception ): AnsiString;

Implementation

Var
  State: Cardinal = 1;

Procedure RestartRandom( Start: Cardinal );
  Begin
    State := Start Or 1;
  End;

{$IFOPT Q+} {$DEFINE CHECK_Q} {$ENDIF}
{$IFOPT R+} {$DEFINE CHECK_R} {$ENDIF}
{$Q-} {$R-}
Function NextRandom( Range: Integer ): Integer;
  Begin
    { xorshift32: the same numbers wherever it runs }
    State := State Xor ( State Shl 13 );
    State := State Xor ( State Shr 17 );
    State := State Xor ( State Shl 5 );
    Result := Integer( State Mod Cardinal( Range ) );
  End;
{$IFDEF CHECK_Q} {$Q+} {$ENDIF}
{$IFDEF CHECK_R} {$R+} {$ENDIF}

Procedure Fail( Const Container: AnsiString; Step: Integer; Const What: AnsiString );
  Begin
    WriteLn( Container, ': operation ', Step, ': ', What );
    Halt( 1 );
  End;

Procedure CheckInt( Const Container: AnsiString; Step: Integer; Const What: AnsiString;
                    Actual, Expected: Int64 );
  Begin
    If Actual <> Expected Then
      Fail( Container, Step, What + ' is ' + IntToStr( Actual ) + ', expected ' + IntToStr( Expected ) );
  End;

Function Describe( E: Exception ): AnsiString;
  Begin
    If E = Nil Then
      Result := ''
    Else
      Result := E.ClassName + ': ' + E.Message;
  End;

End.
